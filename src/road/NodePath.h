#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace cs {

/// Bezier handles of one path node, stored relative to the position of the node path
/// object that owns the node (so they move with the road piece).
class NodePath : public Component {
public:
    Vec3 handler1; // incoming
    Vec3 handler2; // outgoing

    /// 0: handler1, 1: handler2, anything else the zero vector.
    Vec3 getHandlerPositionByIndex(int index) const;
    /// 0 writes handler1, 1 writes handler2, anything else nothing.
    void setHandlerByIndex(int index, Vec3 position);
};

} // namespace cs
