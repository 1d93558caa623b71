#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace cs {

class FollowPath;

/// How a road piece joins its neighbours and where name plates go beside it. All offsets
/// are in world axes (pieces are never turned after they are made).
class PathPoints : public Component {
public:
    /// Offsets from the piece's position of its fixed name plates.
    std::vector<Vec3> FixedPoints = std::vector<Vec3>(2);
    /// Per fixed point: 0 = text aligned left, anything else right.
    std::vector<int> FixedPointTypeIndex = std::vector<int>(2, 0);
    Ref<FollowPath> m_pathController;
    /// From the join point to the piece's own position.
    Vec3 placeGap;
    /// From the piece's position to the join point of the next piece.
    Vec3 nextPlaceGap;
    Vec3 PointerPositionLeft;
    Vec3 PointerPositionRight;
    Vec3 PointerPositionLeftCrossing;
    Vec3 PointerPositionRightCrossing;
    bool FixedLocationPointters = false;

    /// The plate offset for a side, and for a piece that carries something (Crossing).
    Vec3 ReturnPointerPositioin(bool Left, bool Crossing) const;
    /// Destroys the node path object; the piece itself stays.
    void DestroyTheFollowPath();
};

} // namespace cs
