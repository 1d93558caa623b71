#pragma once

// Private to the physics layer: game code never includes this.

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <vector>

namespace cs {

class Collider;
class GameObject;
class Rigidbody2D;

/// One Box2D body and what the world knows of it: the object whose transform it follows,
/// the Rigidbody2D that owns it (none for a static collider's own body), its colliders,
/// and the last poses seen on both sides so moves by game code can be told from our own.
struct PhysicsBody {
    b2Body* body = nullptr;
    GameObject* owner = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider*> colliders;
    int index = -1; // slot in the world's list

    Vec2 transformPos{}; // world position and rotation the transform had when last synced
    float transformRot = 0.0f;
    Vec3 scale{1.0f, 1.0f, 1.0f};
    b2Vec2 bodyPos{0.0f, 0.0f}; // body pose when last synced
    float bodyAngle = 0.0f;
    uint64_t syncedAt = 0; // the placements' count when last synced

    // A move request overrides the velocity for one step; this is what comes back after.
    b2Vec2 savedVelocity{0.0f, 0.0f};
    float savedAngular = 0.0f;
    bool restoreVelocity = false;
};

inline Collider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}

inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

} // namespace cs
