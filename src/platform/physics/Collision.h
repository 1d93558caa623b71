#pragma once

#include "platform/math/Vec2.h"

#include <array>

namespace cs {

class Collider;
class GameObject;
class Rigidbody2D;

/// What a component learns of a first touch between two solid colliders, seen from its
/// own side: the other collider, where they touch (world units) and which way.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    /// The body the other collider is attached to; null for a static collider.
    Rigidbody2D* rigidbody = nullptr;
    std::array<Vec2, 2> points{};
    int pointCount = 0;
    /// Unit normal pointing from the other collider into this one.
    Vec2 normal{};

    /// The first contact point (there is always at least one).
    Vec2 point() const { return points[0]; }
};

} // namespace cs
