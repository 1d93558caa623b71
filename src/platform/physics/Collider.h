#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"
#include "platform/physics/Collision.h"

#include <cstdint>

class b2Fixture;

namespace cs {

class PhysicsWorld;
class Rigidbody2D;
struct PhysicsBody;

/// A physics outline on an object. It rides on the nearest Rigidbody2D of its object or an
/// ancestor; without one it is a static collider. A trigger reports overlaps
/// (onTriggerEnter), a solid one reports touches with other solids (onCollisionEnter).
/// A disabled collider, or one on an inactive object, raises nothing and blocks no ray.
/// Shape changes take effect at the next fixed step or ray cast.
class Collider : public Component {
public:
    bool isTrigger() const { return trigger_; }
    /// An overlap that goes on through a switch is reported again in its new kind.
    void setTrigger(bool trigger);
    /// Centre of the outline in the object's local space.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    /// The body this collider rides on, or null when it is static (or not yet built).
    Rigidbody2D* attachedRigidbody() const;

    /// Full extent of the outline in the object's local space, before scale.
    virtual Vec2 shapeSize() const = 0;

protected:
    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;
    /// Subclasses call this when their outline changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class RayQuery;

    PhysicsWorld* physics_ = nullptr; // set while registered (enabled and active)
    PhysicsBody* body_ = nullptr;     // the body carrying the fixture, while built
    b2Fixture* fixture_ = nullptr;
    uint32_t id_ = 0; // fresh each time it joins the world, so it meets every pair anew
    int layer_ = 0;   // the layer the fixture was filtered with
    bool dirty_ = false;
    bool trigger_ = false;
    Vec2 offset_{};
};

} // namespace cs
