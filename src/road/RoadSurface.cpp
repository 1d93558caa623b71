/*
 * Places road pieces in the world and measures against them. A piece's centre line is carried
 * through its transform, and both the per-segment boxes and the list of laid pieces are built from
 * the result. That list is static state shared by all callers and is refilled on demand.
 */
#include "road/RoadSurface.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cs {

float Box2::overlapArea(const Box2& o) const {
    const float w = std::min(maxX, o.maxX) - std::max(minX, o.minX);
    const float h = std::min(maxY, o.maxY) - std::max(minY, o.minY);
    // Both extents are tested because boxes apart on both axes give two negatives, whose product
    // would pass for an area.
    return (w > 0.0f && h > 0.0f) ? w * h : 0.0f;
}

RoadSurface::Nearest RoadSurface::nearestOn(const std::vector<Vec3>& line, Vec2 p) {
    Nearest best{std::numeric_limits<float>::max(), {0.0f, 1.0f}};
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i].xy(), ab = line[i + 1].xy() - a;
        const float len2 = ab.dot(ab);
        // A segment no longer than 0.0001 has no usable direction, and dividing by its squared
        // length could blow up.
        if (len2 <= 1e-8f) {
            continue;
        }
        // Clamping keeps the point on the segment: from (0,0) to (4,0), p = (6,3) gives 24/16 =
        // 1.5, cut to 1, so the distance is taken from the end.
        const float t = std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f);
        const float d = Vec2::distance(p, a + ab * t);
        // On a tie the earlier segment keeps its direction.
        if (d < best.distance) {
            best = {d, ab * (1.0f / std::sqrt(len2))};
        }
    }
    return best;
}

std::vector<Vec3> RoadSurface::worldCentreLine() const {
    std::vector<Vec3> out;
    out.reserve(centreLine.size());
    for (const Vec3& p : centreLine) {
        out.push_back(transform().transformPoint(p));
    }
    return out;
}

std::vector<Box2> RoadSurface::worldBoxes() const {
    const std::vector<Vec3> line = worldCentreLine();
    std::vector<Box2> out;
    if (line.size() < 2) {
        return out;
    }
    out.reserve(line.size() - 1);
    const float half = width * 0.5f;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a = line[i].xy();
        const Vec2 b = line[i + 1].xy();
        const Vec2 d = (b - a).normalized();
        // Heading up with width 3, n is (-1.5, 0).
        const Vec2 n{-d.y * half, d.x * half};
        // The corners of the strip swept by the segment, so joins along the road do not
        // count as overlap.
        const Vec2 c[4] = {a + n, a - n, b + n, b - n};
        Box2 box{c[0].x, c[0].y, c[0].x, c[0].y};
        for (const Vec2& p : c) {
            box.minX = std::min(box.minX, p.x);
            box.minY = std::min(box.minY, p.y);
            box.maxX = std::max(box.maxX, p.x);
            box.maxY = std::max(box.maxY, p.y);
        }
        out.push_back(box);
    }
    return out;
}

const std::vector<RoadSurface::Laid>& RoadSurface::laidIn(const World& world, uint64_t frame) {
    static uint64_t seenWorld = 0;
    static uint64_t seenFrame = 0;
    static size_t seenObjects = 0;
    static std::vector<Laid> laid;
    if (seenWorld != world.serial() || seenFrame != frame || seenObjects != world.objectCount()) {
        seenWorld = world.serial();
        seenFrame = frame;
        seenObjects = world.objectCount();
        // References returned earlier see this refill, so none should be held across a change of
        // world, frame or object count.
        laid.clear();
        std::vector<RoadSurface*> surfaces;
        for (GameObject* root : world.roots()) {
            root->getComponentsInChildren<RoadSurface>(surfaces);
        }
        for (const RoadSurface* surface : surfaces) {
            laid.push_back({surface->worldCentreLine(), surface->width});
        }
    }
    return laid;
}

} // namespace cs
