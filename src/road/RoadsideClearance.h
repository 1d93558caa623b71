#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

#include <string>
#include <vector>

namespace cs {

struct RoadsideSurvey;

/// Clears room for a line, a crossing or a decoration among the trees and houses the road
/// pieces bring along: at the end of its first frame, when the level has been laid, every
/// piece scenery object (tagged "RTree") whose footprint reaches into one of the areas is
/// removed. The road is laid in a start hook, so the clearing waits for all of them.
class RoadsideClearance : public Component {
public:
    static constexpr const char* kSceneryTag = "RTree";

    /// A rectangle in the owner's own axes.
    struct Area {
        Vec2 centre;
        Vec2 halfSize;
    };
    std::vector<Area> areas;
    /// Cleared around as well while it is shown (a final destination's monument).
    ObjectRef extra;
    float extraRadius = 0.0f;
    /// Side road tiles away from the junction, nearest first on each side. Where one runs
    /// into another crossing's side road or another piece's road, it and those beyond it are
    /// drawn at `underRoadOrder` instead, under the road pieces, which show whole where the
    /// roads meet; they stay, as the traffic drives on them.
    std::vector<ObjectRef> outerTiles;
    int underRoadOrder = 0;
    /// Clears around every shown child of the scene object of this name too (the place name
    /// plates, so their names stay readable): a circle of `childRadius` about each of the
    /// child's own parts (a plate's icon and its name), or about the child itself.
    std::string aroundChildrenOf;
    float childRadius = 0.0f;

    ~RoadsideClearance() override;

    /// Whether a scenery object reaching `radius` around `world` touches the areas.
    bool covers(Vec3 world, float radius) const;

    void lateUpdate() override;

private:
    struct Circle {
        Vec2 centre;
        float radius;
    };
    void trimTiles();
    /// Every spot this clears, as circles in the world.
    std::vector<Circle> reachCircles() const;
    void collect(const RoadsideSurvey& survey, const std::vector<Circle>& reach,
                 std::vector<GameObject*>& doomed) const;
    std::vector<Vec2> childSpots_;
};

} // namespace cs
