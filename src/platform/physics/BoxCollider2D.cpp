/*
 * Stores a new box size and asks for a rebuild when it differs.
 */
#include "platform/physics/BoxCollider2D.h"

namespace cs {

void BoxCollider2D::setSize(Vec2 size) {
    if (size == size_) {
        return;
    }
    size_ = size;
    shapeChanged();
}

} // namespace cs
