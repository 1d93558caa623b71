#include "app/Autopilot.h"

#include "driving/TargetWalker.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera2D.h"
#include "platform/render/SpriteRenderer.h"
#include "road/FollowPath.h"
#include "road/PathPoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cs {

namespace {

// The car's own driving: gas adds 10 a second up to 20; lifting brakes by 2 v + 20 a
// second down to a creep of 2.
constexpr float kTop = 20.0f;
constexpr float kCreep = 2.0f;
constexpr float kGas = 10.0f;
constexpr float kBrakeRate = 2.0f;
constexpr float kBrakeFloor = 20.0f;
constexpr float kStep = 0.04f;
constexpr float kHorizon = 3.2f;
// Room kept around the car and every body it passes.
constexpr float kMargin = 0.45f;
const Vec2 kCarSize{1.0f, 2.0f};
// The view is 9:16.
constexpr float kAspect = 9.0f / 16.0f;
// Bodies drawn over a fly-over's deck pass above the road.
constexpr int kAboveTheRoad = 11;
// Until a body has been seen to move, it is taken to drive at the fastest traffic speed.
constexpr float kUnknownSpeed = 6.0f;
constexpr size_t kTrail = 10;

// The speed at which the car may come up to the edge of what the screen shows, and the
// distance it needs to slow from v to it.
constexpr float kSightSpeed = 6.0f;
float stoppingDistance(float from, float to) {
    // dv/ds = -(2 v + 20) / v
    if (from <= to) {
        return 0.0f;
    }
    return 0.5f * (from - to) - 5.0f * std::log((2.0f * from + 20.0f) / (2.0f * to + 20.0f));
}

struct Box {
    Vec2 centre;
    Vec2 axisY; // unit, along the length
    Vec2 half;  // half width, half length
};

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Separating axes of two boxes.
bool overlap(const Box& a, const Box& b) {
    const Vec2 ax{a.axisY.y, -a.axisY.x};
    const Vec2 bx{b.axisY.y, -b.axisY.x};
    const Vec2 d = b.centre - a.centre;
    for (const Vec2 axis : {ax, a.axisY, bx, b.axisY}) {
        const float ra =
            a.half.x * std::fabs(dot(ax, axis)) + a.half.y * std::fabs(dot(a.axisY, axis));
        const float rb =
            b.half.x * std::fabs(dot(bx, axis)) + b.half.y * std::fabs(dot(b.axisY, axis));
        if (std::fabs(dot(d, axis)) > ra + rb) {
            return false;
        }
    }
    return true;
}

// The point and heading at distance s along the road; false beyond its end.
bool along(const std::vector<Vec2>& road, float s, Vec2& at, Vec2& heading) {
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        const Vec2 d = road[i + 1] - road[i];
        const float len = d.length();
        if (len < 1e-6f) {
            continue;
        }
        if (s <= len) {
            heading = d * (1.0f / len);
            at = road[i] + heading * s;
            return true;
        }
        s -= len;
    }
    return false;
}

// The time of the first touch of a plan that lifts for `lift` seconds, or a big number.
float firstTouch(const std::vector<Vec2>& road, float speed, float lift,
                 const std::vector<Autopilot::Body>& traffic, float margin) {
    float v = speed;
    float s = 0.0f;
    for (float t = 0.0f; t <= kHorizon; t += kStep) {
        Vec2 at;
        Vec2 heading;
        if (!along(road, s, at, heading)) {
            return 1e9f; // past what the screen shows
        }
        const Box car{at, heading, {kCarSize.x * 0.5f + margin, kCarSize.y * 0.5f + margin}};
        for (const Autopilot::Body& b : traffic) {
            const Vec2 middle = b.at + b.nose * (b.offset + b.speed * t);
            const Box other{middle, b.nose, {b.size.x * 0.5f + margin, b.size.y * 0.5f + margin}};
            if (overlap(car, other)) {
                return t;
            }
        }
        if (t < lift) {
            v = std::max(kCreep, v - kStep * (kBrakeRate * v + kBrakeFloor));
        } else {
            v = std::min(kTop, v + kGas * kStep);
        }
        s += v * kStep;
    }
    return 1e9f;
}

} // namespace

Autopilot::Autopilot(Engine& engine, InputSystem& input) : engine_(engine), input_(input) {
    engine_.addSystem(this);
}

Autopilot::~Autopilot() {
    engine_.removeSystem(this);
}

float Autopilot::liftTime(const Plan& plan, const std::vector<Body>& traffic) {
    // Road beyond the edge of the screen is unknown: never come up to it faster than one
    // can slow down to a crawl on what is shown.
    float shown = 0.0f;
    for (size_t i = 0; i + 1 < plan.road.size(); ++i) {
        shown += (plan.road[i + 1] - plan.road[i]).length();
    }
    const float next = std::min(kTop, plan.speed + kGas * kStep);
    const bool blind = next > kSightSpeed && shown < stoppingDistance(next, kSightSpeed) + 1.0f;
    // Room to spare first; when nothing is clear with it, less.
    for (const float margin : {kMargin, 0.25f, 0.1f}) {
        for (float lift = blind ? kStep : 0.0f; lift <= kHorizon + 1e-3f; lift += 0.1f) {
            if (firstTouch(plan.road, plan.speed, lift, traffic, margin) >= 1e9f) {
                return lift;
            }
        }
    }
    // Nothing is clear: put the touch off as long as possible.
    const float holding = blind ? -1.0f : firstTouch(plan.road, plan.speed, 0.0f, traffic, 0.0f);
    const float lifting = firstTouch(plan.road, plan.speed, kHorizon, traffic, 0.0f);
    return holding >= lifting ? 0.0f : -1.0f;
}

void Autopilot::frameEnd() {
    TargetWalker* car = TargetWalker::Inst;
    World& world = engine_.world();
    Camera2D* camera = Camera2D::main(world);
    if (car == nullptr || camera == nullptr || car->GameOver || car->LevelComplete) {
        input_.setScriptHold(false);
        return;
    }
    const Vec3 eye = camera->transform().position();
    const float halfH = camera->orthographicSize;
    const float halfW = halfH * kAspect;
    const auto inView = [&](Vec2 p, float reach) {
        return std::fabs(p.x - eye.x) <= halfW + reach && std::fabs(p.y - eye.y) <= halfH + reach;
    };

    // The road ahead, as far as the screen shows it.
    Plan plan;
    plan.speed = car->m_speed;
    const Vec3 here = car->transform().position();
    plan.road.push_back({here.x, here.y});
    const auto addPoints = [&](const std::vector<Vec3>& points, size_t from) {
        for (size_t i = from; i < points.size(); ++i) {
            const Vec2 p{points[i].x, points[i].y};
            if (!inView(p, 0.0f)) {
                // The road runs on to the edge of the screen.
                const Vec2 a = plan.road.back();
                float lo = 0.0f;
                float hi = 1.0f;
                for (int k = 0; k < 20; ++k) {
                    const float mid = 0.5f * (lo + hi);
                    (inView(a + (p - a) * mid, 0.0f) ? lo : hi) = mid;
                }
                plan.road.push_back(a + (p - a) * lo);
                return false;
            }
            plan.road.push_back(p);
        }
        return true;
    };
    bool open = addPoints(car->m_list, static_cast<size_t>(std::max(car->m_currentNode, 0)));
    if (GameObject* roads = car->Roads.get()) {
        for (int i = car->nextRoad; open && i < roads->childCount(); ++i) {
            const PathPoints* pp = roads->child(i)->getComponent<PathPoints>();
            FollowPath* path = pp != nullptr ? pp->m_pathController.get() : nullptr;
            if (path == nullptr) {
                continue;
            }
            open = addPoints(path->GetBerzierPoints(path->segmentsForCurve), 1);
        }
    }

    // Traffic and trains on screen, with the speed they were seen to move at.
    const double now = engine_.time().time();
    std::vector<Body> traffic;
    std::vector<Seen> seen;
    for (GameObject* o : world.findAllWithTag("EnemyCar")) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        const auto* box = o->getComponent<BoxCollider2D>();
        const auto* sprite = o->getComponent<SpriteRenderer>();
        if (box == nullptr || (sprite != nullptr && sprite->sortingOrder >= kAboveTheRoad)) {
            continue;
        }
        const Vec3 p = o->transform().position();
        Body b;
        b.at = {p.x, p.y};
        b.nose = o->transform().up();
        const float scale = o->transform().lossyScale().y;
        b.size = {box->size().x * scale, box->size().y * scale};
        b.offset = box->offset().y * scale;
        const float reach = b.size.y * 0.5f + std::fabs(b.offset);
        if (!inView(b.at, reach)) {
            continue;
        }
        // Speed over the last sightings (about a sixth of a second): frames come at their
        // own pace, the bodies move at each physics step.
        Seen sighting{o, {}, kUnknownSpeed};
        for (const Seen& old : seen_) {
            if (old.object.get() == o) {
                sighting = old;
            }
        }
        if (!sighting.trail.empty() && (b.at - sighting.trail.back().at).length() > 3.0f) {
            sighting.trail.clear(); // sent back to its start
            sighting.speed = kUnknownSpeed;
        }
        sighting.trail.push_back({now, b.at});
        if (sighting.trail.size() > kTrail) {
            sighting.trail.erase(sighting.trail.begin());
        }
        const Sighting& first = sighting.trail.front();
        if (sighting.trail.size() >= 4 && now > first.time) {
            sighting.speed =
                std::max(0.0f, dot(b.at - first.at, b.nose)) / static_cast<float>(now - first.time);
        }
        b.speed = sighting.speed;
        seen.push_back(sighting);
        traffic.push_back(b);
    }
    seen_ = std::move(seen);

    const float lift = liftTime(plan, traffic);
    if (std::getenv("AP_DEBUG") != nullptr) {
        std::fprintf(stderr, "t %.3f car %.2f %.2f v %.2f road %zu lift %.2f |", now, here.x, here.y, plan.speed, plan.road.size(), lift);
        for (const Body& b : traffic) std::fprintf(stderr, " (%.1f,%.1f n %.1f,%.1f s %.1f)", b.at.x, b.at.y, b.nose.x, b.nose.y, b.speed);
        std::fprintf(stderr, "\n");
    }
    input_.setScriptHold(lift == 0.0f);
}

} // namespace cs
