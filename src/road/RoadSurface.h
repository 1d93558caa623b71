#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <vector>

namespace cs {

class World;

/// An axis-aligned box in world units.
struct Box2 {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    /// Area shared with another box (0 when they only touch or are apart).
    float overlapArea(const Box2& o) const;
};

/// The asphalt of a road piece: its kind, its width and its centre line in the piece's
/// own axes. It outlives the node path, which the car discards once it has passed.
class RoadSurface final : public Component {
public:
    int kind = 0;
    float width = 3.0f;
    std::vector<Vec3> centreLine;

    /// The centre line in world positions.
    std::vector<Vec3> worldCentreLine() const;
    /// One box per centre-line segment around the asphalt of that segment.
    std::vector<Box2> worldBoxes() const;

    /// The point of a centre line nearest to `p`: how far it is, and the way the line runs
    /// there (the way the car drives). An empty or one-point line is infinitely far.
    struct Nearest {
        float distance;
        Vec2 direction;
    };
    static Nearest nearestOn(const std::vector<Vec3>& line, Vec2 p);

    /// A piece of the laid road: its centre line in world positions and its width.
    struct Laid {
        std::vector<Vec3> line;
        float width;
    };
    /// Every road piece of the world in this frame, gathered once for whatever looks over
    /// the laid road in it (the first frame of a level has many such looks); gathered again
    /// in another frame or world, or once objects were added or removed.
    static const std::vector<Laid>& laidIn(const World& world, uint64_t frame);
};

} // namespace cs
