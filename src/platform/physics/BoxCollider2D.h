#pragma once

#include "platform/physics/Collider.h"

namespace cs {

/// A box-shaped collider: `size` about `offset` in its object's local space, scaled with
/// the object.
class BoxCollider2D : public Collider {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

    Vec2 shapeSize() const override { return size_; }

private:
    Vec2 size_{1.0f, 1.0f};
};

} // namespace cs
