/*
 * Reaches a node's two handles by number, so callers can treat both alike; other numbers are
 * tolerated, not reported.
 */
#include "road/NodePath.h"

namespace cs {

Vec3 NodePath::getHandlerPositionByIndex(int index) const {
    if (index == 0) {
        return handler1;
    }
    if (index == 1) {
        return handler2;
    }
    return {};
}

void NodePath::setHandlerByIndex(int index, Vec3 position) {
    if (index == 0) {
        handler1 = position;
    } else if (index == 1) {
        handler2 = position;
    }
}

} // namespace cs
