#include "autopilot/Sight.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

// A view is 1080 canvas pixels wide.
constexpr float kCanvasWidth = 1080.0f;
// A car takes the speed of one ahead of it on its lane within about this gap.
constexpr float kFollowReach = 1.5f;
// Lanes reach this far along their cross road either side of its middle: traffic sets off
// and is put away there.
constexpr float kLaneReach = 18.0f;

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// The range of t for which p + d t lies within [c - h, c + h] on one axis.
bool slab(float p, float d, float c, float h, float& lo, float& hi) {
    if (std::fabs(d) < 1e-6f) {
        return std::fabs(p - c) <= h;
    }
    float a = (c - h - p) / d;
    float b = (c + h - p) / d;
    if (a > b) {
        std::swap(a, b);
    }
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo <= hi;
}

// The projection of the area on a unit axis, relative to `from`.
void project(const Sight::Area& a, Vec2 from, Vec2 axis, float& lo, float& hi) {
    const float mid = dot(a.centre - from, axis);
    const float r = a.half.x * std::fabs(axis.x) + a.half.y * std::fabs(axis.y);
    lo = mid - r;
    hi = mid + r;
}

} // namespace

bool Sight::Area::contains(Vec2 p) const {
    return std::fabs(p.x - centre.x) <= half.x && std::fabs(p.y - centre.y) <= half.y;
}

Sight::Area Sight::visibleArea(Vec2 eye, float halfHeight, float canvasHeight) {
    // Units per canvas pixel; the view's width follows the canvas's.
    const float unit = 2.0f * halfHeight / canvasHeight;
    const float halfWidth = 0.5f * kCanvasWidth * unit;
    const float bottom = eye.y - halfHeight + kBannerPixels * unit;
    const float top = eye.y + halfHeight - kTopBarPixels * unit;
    return {{eye.x, 0.5f * (bottom + top)}, {halfWidth, 0.5f * (top - bottom)}};
}

Sight::Sight() {
    road.reserve(64);
    bodies.reserve(64);
    lanes.reserve(32);
    trails_.reserve(64);
    nextTrails_.reserve(64);
    ways_.reserve(64);
}

int& Sight::waysOf(std::uintptr_t id) {
    const auto at = std::lower_bound(ways_.begin(), ways_.end(), id,
                                     [](const Ways& w, std::uintptr_t key) { return w.id < key; });
    if (at != ways_.end() && at->id == id) {
        return at->ways;
    }
    return ways_.insert(at, Ways{id, 0})->ways;
}

void Sight::forget() {
    trails_.clear();
    ways_.clear();
}

void Sight::look(const Scene& scene) {
    area = visibleArea(scene.eye, scene.halfHeight, scene.canvasHeight);
    speed = scene.speed;
    step = scene.step;

    // The road ahead up to the edge of the area.
    road.clear();
    for (size_t i = 0; i < scene.road.size(); ++i) {
        const Vec2 p = scene.road[i];
        if (i == 0 || area.contains(p)) {
            road.push_back(p);
            if (i == 0 && !area.contains(p)) {
                break; // the car itself under the banner or the top bar: nothing more known
            }
            continue;
        }
        const Vec2 a = road.back();
        float lo = 0.0f;
        float hi = 1.0f;
        if (slab(a.x, p.x - a.x, area.centre.x, area.half.x, lo, hi) &&
            slab(a.y, p.y - a.y, area.centre.y, area.half.y, lo, hi)) {
            road.push_back(a + (p - a) * hi);
        }
        break;
    }

    // The visible part of every body, and its speed from the sightings of it.
    bodies.clear();
    nextTrails_.clear();
    for (const Thing& t : scene.bodies) {
        const Vec2 across{t.nose.y, -t.nose.x};
        const float halfLength = 0.5f * t.size.y;
        const float halfWidth = 0.5f * t.size.x;
        const Vec2 middle = t.at + t.nose * t.offset;
        // The stretch of its length whose cross-section meets the area.
        float lo = -halfLength;
        float hi = halfLength;
        if (!slab(middle.x, t.nose.x, area.centre.x, area.half.x + std::fabs(across.x) * halfWidth,
                  lo, hi) ||
            !slab(middle.y, t.nose.y, area.centre.y, area.half.y + std::fabs(across.y) * halfWidth,
                  lo, hi) ||
            hi - lo < 1e-4f) {
            continue;
        }
        Body b;
        b.at = middle + t.nose * (0.5f * (lo + hi));
        b.nose = t.nose;
        b.size = {t.size.x, hi - lo};
        b.tailHidden = lo > -halfLength + 1e-3f;
        // A body moves as a whole: how far its visible part moved between sightings is how
        // far it moved. Sightings are timed by the physics step they were seen at.
        Trail trail;
        trail.id = t.id;
        if (const auto old =
                std::lower_bound(trails_.begin(), trails_.end(), t.id,
                                 [](const Trail& x, std::uintptr_t key) { return x.id < key; });
            old != trails_.end() && old->id == t.id) {
            trail = *old;
        }
        if (trail.count > 0 && (t.at - trail.sightings[trail.count - 1].at).length() > 3.0f) {
            trail = Trail{}; // sent back to its start
            trail.id = t.id;
        }
        if (trail.count == 0 || !(trail.sightings[trail.count - 1].at == t.at)) {
            if (trail.count == trail.sightings.size()) {
                std::copy(trail.sightings.begin() + 1, trail.sightings.end(),
                          trail.sightings.begin());
                --trail.count;
            }
            trail.sightings[trail.count++] = {scene.time, t.at};
        }
        if (trail.count >= 3) {
            const Sighting& oldest = trail.sightings[0];
            const float span =
                static_cast<float>(trail.sightings[trail.count - 1].time - oldest.time);
            trail.speed = std::max(0.0f, dot(t.at - oldest.at, t.nose)) / span;
        }
        if (trail.speed < 0.0f) {
            b.speed = 0.5f * (kSlowest + kUnknownSpeed);
            b.spread = 0.5f * (kUnknownSpeed - kSlowest);
        } else {
            b.speed = trail.speed;
            b.spread = kTimedSpread;
        }
        nextTrails_.push_back(trail);
        bodies.push_back(b);
    }
    // A car close behind another on its lane takes that one's speed: its own may come to be
    // anything between the two.
    for (Body& b : bodies) {
        for (const Body& a : bodies) {
            const float ahead = dot(a.at - b.at, b.nose);
            const Vec2 off = a.at - b.at - b.nose * ahead;
            if (&a == &b || dot(a.nose, b.nose) < 0.9f || off.length() > 0.3f || ahead <= 0.0f ||
                ahead - 0.5f * (a.size.y + b.size.y) > kFollowReach) {
                continue;
            }
            b.spread = std::max(b.spread, std::fabs(a.speed - b.speed) + a.spread);
        }
    }
    // Out of sight, out of mind: a body coming back is timed afresh.
    std::sort(nextTrails_.begin(), nextTrails_.end(),
              [](const Trail& x, const Trail& y) { return x.id < y.id; });
    std::swap(trails_, nextTrails_);

    lanes.clear();
    for (const Place& p : scene.crossings) {
        addLanes(p);
    }
}

// The lanes a crossing brings across the road, if they show; what is in sight adds to what
// is known of it.
void Sight::addLanes(const Place& place) {
    // Cars on a fly-over pass above the road.
    if (place.kind == Place::Kind::Bridge) {
        return;
    }
    const Vec2 across = place.across;
    const Vec2 side{-across.y, across.x};
    const bool rails = place.kind == Place::Kind::Rails;
    const float band = rails ? kTrainHalfWidth : kLaneOffset + kCarHalfWidth;
    float lo = 0.0f;
    float hi = 0.0f;
    project(area, place.middle, side, lo, hi);
    float alo = 0.0f;
    float ahi = 0.0f;
    project(area, place.middle, across, alo, ahi);
    if (hi < -band || lo > band || ahi < -kLaneReach || alo > kLaneReach) {
        return; // its lanes do not show
    }
    const Vec2 middle = place.middle;
    if (rails) {
        // Barriers count while they are in sight: any in sight and up means no train near;
        // one down, or none in sight, and a train may come in at the edge of the screen.
        bool seen = false;
        bool open = true;
        for (const Arm& arm : place.arms) {
            if (area.contains(arm.at)) {
                seen = true;
                open = open && !arm.down;
            }
        }
        bool trainInSight = false;
        for (const Body& b : bodies) {
            trainInSight = trainInSight || (b.size.y > kLongestCar + 1.0f && !b.tailHidden &&
                                            std::fabs(dot(b.at - middle, side)) < 1.0f);
        }
        for (const float way : {1.0f, -1.0f}) {
            Lane lane;
            lane.origin = middle;
            lane.way = across * way;
            lane.halfWidth = kTrainHalfWidth;
            lane.speed = kUnknownSpeed;
            lane.clearFor = (seen && open) || trainInSight ? kBarrierReach : 0.0f;
            // Lowered in sight with no train to be seen: one is on its way.
            lane.trainComing = seen && !open && !trainInSight;
            lanes.push_back(lane);
        }
        return;
    }
    if (place.kind == Place::Kind::TwoWayRoad) {
        // Two lanes, each driving its own way.
        for (const float way : {1.0f, -1.0f}) {
            Lane lane;
            lane.origin = middle - side * (kLaneOffset * way);
            lane.way = across * way;
            lane.halfWidth = kCarHalfWidth;
            lane.speed = kUnknownSpeed;
            lanes.push_back(lane);
        }
        return;
    }
    // One lane: the whole width of the road, driven the way its traffic has been seen to
    // go, or either way until then.
    int& ways = waysOf(place.id);
    for (const Body& b : bodies) {
        if (std::fabs(dot(b.at - middle, side)) < kLaneOffset + 0.3f &&
            std::fabs(dot(b.nose, across)) > 0.9f) {
            ways |= dot(b.nose, across) > 0.0f ? 1 : 2;
        }
    }
    for (const float way : {1.0f, -1.0f}) {
        if (ways != 0 && (ways & (way > 0.0f ? 1 : 2)) == 0) {
            continue;
        }
        Lane lane;
        lane.origin = middle;
        lane.way = across * way;
        lane.halfWidth = kLaneOffset + kCarHalfWidth;
        lane.speed = kUnknownSpeed;
        lanes.push_back(lane);
    }
}

} // namespace cs
