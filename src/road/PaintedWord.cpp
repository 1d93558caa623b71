#include "road/PaintedWord.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "road/RoadSurface.h"

#include <cmath>
#include <limits>

namespace cs {

namespace {
constexpr float kRadToDeg = 57.29577951f;

// Every word of a level turns in the same first frame, over the same road: its centre
// lines are gathered once for all of them.
const std::vector<std::vector<Vec3>>& roadLines(const World& world, uint64_t frame) {
    static uint64_t seenWorld = 0;
    static uint64_t seenFrame = 0;
    static size_t seenObjects = 0;
    static std::vector<std::vector<Vec3>> lines;
    if (seenWorld != world.serial() || seenFrame != frame || seenObjects != world.objectCount()) {
        seenWorld = world.serial();
        seenFrame = frame;
        seenObjects = world.objectCount();
        lines.clear();
        std::vector<RoadSurface*> surfaces;
        for (GameObject* root : world.roots()) {
            root->getComponentsInChildren<RoadSurface>(surfaces);
        }
        for (const RoadSurface* surface : surfaces) {
            lines.push_back(surface->worldCentreLine());
        }
    }
    return lines;
}
} // namespace

void PaintedWord::lateUpdate() {
    // Once, in the first frame: the road is laid as the scene starts.
    setEnabled(false);
    const GameObject* line = gameObject().parent();
    if (line == nullptr) {
        return;
    }
    const Vec2 at = line->transform().position().xy();
    const std::vector<std::vector<Vec3>>& lines = roadLines(world(), engine().time().frameCount());
    if (lines.empty()) {
        return;
    }
    // The road's direction at the line: centre lines run the way the car drives.
    RoadSurface::Nearest best{std::numeric_limits<float>::max(), {0.0f, 1.0f}};
    for (const std::vector<Vec3>& line : lines) {
        const RoadSurface::Nearest n = RoadSurface::nearestOn(line, at);
        if (n.distance < best.distance) {
            best = n;
        }
    }
    const Vec2 direction = best.direction;
    const Vec2 p = at + direction * ahead;
    transform().setPosition({p.x, p.y, transform().position().z});
    transform().setRotation(std::atan2(-direction.x, direction.y) * kRadToDeg);
}

} // namespace cs
