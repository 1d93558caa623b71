#pragma once

// Private to the physics layer: game code never includes this.

#include "platform/physics/PhysicsWorld.h"

#include <optional>
#include <vector>

class b2Fixture;
class b2World;

namespace cs {

/// One ray cast against Box2D's tree, filtered by our layers and enabled flags.
class RayQuery {
public:
    /// `scratch` is reused between casts so a cast allocates nothing.
    RayQuery(b2World& world, std::vector<b2Fixture*>& scratch) : world_(world), found_(scratch) {}

    /// The nearest collider on a layer in `mask`; one that holds the origin is hit at
    /// distance 0, facing back along the ray.
    std::optional<RaycastHit> cast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);

private:
    b2World& world_;
    std::vector<b2Fixture*>& found_;
};

} // namespace cs
