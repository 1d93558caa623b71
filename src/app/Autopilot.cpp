#include "app/Autopilot.h"

#include "content/TrafficTemplates.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera2D.h"
#include "platform/render/SpriteRenderer.h"
#include "road/CrossingControl.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/PathPoints.h"

#include <algorithm>
#include <array>
#include <cmath>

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
constexpr float kMargin = 0.4f;
const Vec2 kCarSize{1.0f, 2.0f};
// The view is 9:16.
constexpr float kAspect = 9.0f / 16.0f;
// Bodies drawn over a fly-over's deck pass above the road.
constexpr int kAboveTheRoad = 11;
// Until a body has been seen to move, it is taken to drive at the fastest traffic speed.
constexpr float kUnknownSpeed = 6.0f;
constexpr size_t kTrail = 6;
// What may come from beyond the screen: the longest car (the truck), a train, and the
// lanes of a two-way cross road either side of its middle.
constexpr float kLongestCar = 3.0f;
constexpr float kTrainLength = TrafficTemplates::kTrainLength;
constexpr float kLaneOffset = 0.8f;

// The speed at which the car may come up to the edge of what the screen shows, and the
// distance it needs to slow from v to it. Slow enough that a crossing coming into view can
// still be met at a creep: traffic comes on to the screen late on roads that run down or
// sideways.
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

// The time of the first touch of a plan that lifts for `lift` seconds, or a big number.
float firstTouch(const std::vector<Vec2>& road, float speed, float lift,
                 const std::vector<Autopilot::Body>& traffic, float margin) {
    float v = speed;
    // Where the car is: on segment `seg`, `into` along it.
    size_t seg = 0;
    float into = 0.0f;
    for (float t = 0.0f; t <= kHorizon; t += kStep) {
        while (seg + 1 < road.size() && into > (road[seg + 1] - road[seg]).length()) {
            into -= (road[seg + 1] - road[seg]).length();
            ++seg;
        }
        if (seg + 1 >= road.size()) {
            return 1e9f; // past what the screen shows
        }
        const Vec2 d = road[seg + 1] - road[seg];
        const float len = d.length();
        const Vec2 heading = len > 1e-6f ? d * (1.0f / len) : Vec2{0.0f, 1.0f};
        const Vec2 at = road[seg] + heading * into;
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
        into += v * kStep;
    }
    return 1e9f;
}

// Where a line through `from` along `way` runs inside the view, as distances along it.
bool insideView(Vec2 from, Vec2 way, Vec3 eye, float halfW, float halfH, float& lo, float& hi) {
    lo = -1e9f;
    hi = 1e9f;
    const std::array<std::array<float, 3>, 2> slabs = {
        {{from.x, way.x, eye.x}, {from.y, way.y, eye.y}}};
    const std::array<float, 2> half = {halfW, halfH};
    for (size_t i = 0; i < 2; ++i) {
        const float p = slabs[i][0];
        const float d = slabs[i][1];
        const float c = slabs[i][2];
        if (std::fabs(d) < 1e-6f) {
            if (std::fabs(p - c) > half[i]) {
                return false;
            }
            continue;
        }
        float a = (c - half[i] - p) / d;
        float b = (c + half[i] - p) / d;
        if (a > b) {
            std::swap(a, b);
        }
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    }
    return lo < hi;
}

// A car (or train) just beyond either edge of the screen on each lane of a crossing in view.
void addUnseen(const CrossingControl& crossing, Vec3 eye, float halfW, float halfH,
               std::vector<Autopilot::Body>& traffic) {
    const GameObject& o = crossing.gameObject();
    const Vec3 c = o.transform().position();
    if (std::fabs(c.x - eye.x) > halfW + 6.0f || std::fabs(c.y - eye.y) > halfH + 6.0f) {
        return;
    }
    // Cars on a fly-over pass above the road.
    if (o.findChild("Bridge") != nullptr) {
        return;
    }
    const bool rail = o.findChild("Rails") != nullptr;
    const Vec2 across = o.transform().right();
    const Vec2 side{-across.y, across.x};
    const float length = rail ? kTrainLength : kLongestCar;
    std::vector<float> lanes = {0.0f};
    if (!rail) {
        lanes = {-kLaneOffset, 0.0f, kLaneOffset};
    }
    for (const float lane : lanes) {
        const Vec2 from = Vec2{c.x, c.y} + side * lane;
        float lo = 0.0f;
        float hi = 0.0f;
        if (!insideView(from, across, eye, halfW, halfH, lo, hi)) {
            continue;
        }
        for (const float way : {1.0f, -1.0f}) {
            // Coming in along `way`: its nose just outside the edge behind it.
            const float edge = way > 0.0f ? lo : hi;
            Autopilot::Body b;
            b.nose = across * way;
            b.at = from + across * edge - b.nose * (length * 0.5f + 0.05f);
            b.speed = kUnknownSpeed;
            b.size = {rail ? 1.25f : 1.125f, length};
            traffic.push_back(b);
        }
    }
}

} // namespace

Autopilot::Autopilot(Engine& engine, InputSystem& input) : engine_(engine), input_(input) {
    engine_.addSystem(this);
}

Autopilot::~Autopilot() {
    engine_.removeSystem(this);
}

float Autopilot::liftTime(const Plan& plan, const std::vector<Body>& traffic,
                          const std::vector<Body>& unseen) {
    // Road beyond the edge of the screen is unknown: never come up to it faster than one
    // can slow down to a crawl on what is shown.
    float shown = 0.0f;
    for (size_t i = 0; i + 1 < plan.road.size(); ++i) {
        shown += (plan.road[i + 1] - plan.road[i]).length();
    }
    const float next = std::min(kTop, plan.speed + kGas * kStep);
    const bool blind = next > kSightSpeed && shown < stoppingDistance(next, kSightSpeed) + 2.0f;
    const float first = blind ? kStep : 0.0f;
    const auto clearOf = [&](const std::vector<Body>& bodies, float margin, float& lift) {
        for (lift = first; lift <= kHorizon + 1e-3f; lift += 0.1f) {
            if (firstTouch(plan.road, plan.speed, lift, bodies, margin) >= 1e9f) {
                return true;
            }
        }
        return false;
    };
    float lift = 0.0f;
    // Only bodies that come near the road shown within the horizon count.
    const auto nearRoad = [&plan](const std::vector<Body>& bodies) {
        std::vector<Body> out;
        for (const Body& b : bodies) {
            const Vec2 a = b.at + b.nose * b.offset;
            const Vec2 d = b.nose * (b.speed * kHorizon);
            const float reach = b.size.y * 0.5f + kCarSize.y + 2.0f * kMargin;
            for (const Vec2& p : plan.road) {
                const float len2 = dot(d, d);
                const float t = len2 > 0.0f ? std::clamp(dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
                if ((a + d * t - p).length() < reach + 1.5f) {
                    out.push_back(b);
                    break;
                }
            }
        }
        return out;
    };
    const std::vector<Body> seen = nearRoad(traffic);
    const std::vector<Body> coming = nearRoad(unseen);
    // Clear of what may yet come on to the screen, with room to spare; else clear of what
    // is on it, with less and less room.
    std::vector<Body> all = seen;
    all.insert(all.end(), coming.begin(), coming.end());
    if (clearOf(all, kMargin, lift)) {
        return lift;
    }
    for (const float margin : {kMargin, 0.25f, 0.1f}) {
        if (clearOf(seen, margin, lift)) {
            return lift;
        }
    }
    // Nothing is clear: the plan that puts the touch off longest, and lift unless it holds.
    float best = -1.0f;
    float bestLift = kHorizon;
    for (float l = first; l <= kHorizon + 1e-3f; l += 0.1f) {
        const float touch = firstTouch(plan.road, plan.speed, l, seen, 0.0f);
        if (touch > best + 1e-4f) {
            best = touch;
            bestLift = l;
        }
    }
    return bestLift == 0.0f ? 0.0f : -bestLift;
}

void Autopilot::frameEnd() {
    TargetWalker* car = TargetWalker::Inst;
    World& world = engine_.world();
    // The main camera, found once per scene.
    Camera2D* camera = camera_.get();
    if (camera == nullptr) {
        camera = Camera2D::main(world);
        camera_ = camera;
    }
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
    const float step = static_cast<float>(engine_.time().fixedDeltaTime());
    std::vector<Body> traffic;
    std::vector<Seen> seen;
    // Traffic and trains drive under the road's container of traffic.
    const GameManager* manager = GameManager::Instance;
    const GenerateRoad* builder = manager != nullptr ? manager->RG.get() : nullptr;
    GameObject* cars = builder != nullptr ? builder->EnemyCarsContainer.get() : nullptr;
    static const std::vector<GameObject*> kNone;
    for (GameObject* o : cars != nullptr ? cars->children() : kNone) {
        if (!o->activeInHierarchy() || !o->compareTag("EnemyCar")) {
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
        // Speed over its last moves: bodies move once a physics step, whatever the frames
        // do, so each change of place seen is one step of travel.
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
        if (sighting.trail.empty() || !(sighting.trail.back().at == b.at)) {
            sighting.trail.push_back({now, b.at});
        }
        if (sighting.trail.size() > kTrail) {
            sighting.trail.erase(sighting.trail.begin());
        }
        if (sighting.trail.size() >= 3) {
            const float steps = static_cast<float>(sighting.trail.size() - 1);
            sighting.speed =
                std::max(0.0f, dot(b.at - sighting.trail.front().at, b.nose)) / (steps * step);
        }
        b.speed = sighting.speed;
        seen.push_back(sighting);
        traffic.push_back(b);
    }
    seen_ = std::move(seen);

    std::vector<Body> unseen;
    // What may come on to the screen: on every lane of a cross road or railway in view, a
    // car just beyond each edge of the screen, driving in. Lanes and rails are on screen;
    // when a car comes is not.
    if (builder != nullptr) {
        {
            for (int k = 0; k < GenerateRoad::kSegmentCount; ++k) {
                for (const Ref<CrossingControl>& c : *builder->segmentCrossings(k)) {
                    if (const CrossingControl* crossing = c.get()) {
                        addUnseen(*crossing, eye, halfW, halfH, unseen);
                    }
                }
            }
        }
    }
    const float lift = liftTime(plan, traffic, unseen);
    input_.setScriptHold(lift == 0.0f);
}

} // namespace cs
