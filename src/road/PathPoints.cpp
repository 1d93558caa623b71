/*
 * Chooses one of four stored plate offsets by two flags, and removes the piece's node path object
 * if it is still referenced.
 */
#include "road/PathPoints.h"

#include "platform/core/World.h"
#include "road/FollowPath.h"

namespace cs {

Vec3 PathPoints::ReturnPointerPositioin(bool Left, bool Crossing) const {
    if (Left) {
        return Crossing ? PointerPositionLeftCrossing : PointerPositionLeft;
    }
    return Crossing ? PointerPositionRightCrossing : PointerPositionRight;
}

void PathPoints::DestroyTheFollowPath() {
    if (FollowPath* p = m_pathController.get()) {
        world().destroy(&p->gameObject());
    }
}

} // namespace cs
