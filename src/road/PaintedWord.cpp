#include "road/PaintedWord.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "road/RoadSurface.h"

#include <cmath>
#include <limits>

namespace cs {

namespace {
constexpr float kRadToDeg = 57.29577951f;
} // namespace

void PaintedWord::lateUpdate() {
    // Once, in the first frame: the road is laid as the scene starts.
    setEnabled(false);
    const GameObject* line = gameObject().parent();
    if (line == nullptr) {
        return;
    }
    const Vec2 at = line->transform().position().xy();
    const std::vector<RoadSurface::Laid>& road =
        RoadSurface::laidIn(world(), engine().time().frameCount());
    if (road.empty()) {
        return;
    }
    // The road's direction at the line: centre lines run the way the car drives.
    RoadSurface::Nearest best{std::numeric_limits<float>::max(), {0.0f, 1.0f}};
    for (const RoadSurface::Laid& piece : road) {
        const RoadSurface::Nearest n = RoadSurface::nearestOn(piece.line, at);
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
