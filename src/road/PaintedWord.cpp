#include "road/PaintedWord.h"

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
    std::vector<RoadSurface*> surfaces;
    for (GameObject* root : world().roots()) {
        root->getComponentsInChildren<RoadSurface>(surfaces);
    }
    // The road's direction at the line: centre lines run the way the car drives.
    float best = std::numeric_limits<float>::max();
    Vec2 direction{0.0f, 1.0f};
    for (const RoadSurface* s : surfaces) {
        const std::vector<Vec3> points = s->worldCentreLine();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec2 a = points[i].xy(), b = points[i + 1].xy();
            const Vec2 ab = b - a;
            const float len2 = ab.dot(ab);
            if (len2 <= 1e-8f) {
                continue;
            }
            const float t = std::fmax(0.0f, std::fmin(1.0f, (at - a).dot(ab) / len2));
            const float d = Vec2::distance(at, a + ab * t);
            if (d < best) {
                best = d;
                direction = ab.normalized();
            }
        }
    }
    if (surfaces.empty()) {
        return;
    }
    const Vec2 p = at + direction * ahead;
    transform().setPosition({p.x, p.y, transform().position().z});
    transform().setRotation(std::atan2(-direction.x, direction.y) * kRadToDeg);
}

} // namespace cs
