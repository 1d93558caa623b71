#include "app/Autopilot.h"

#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Angles.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera2D.h"
#include "platform/render/SpriteRenderer.h"
#include "road/CrossingBarrier.h"
#include "road/CrossingControl.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/PathPoints.h"
#include "road/TrainSpwaner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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
// The longest lift a plan tries, and how long it holds after it.
constexpr float kHorizon = 3.2f;
constexpr float kGoFor = 2.0f;
// How long before it goes on to a lane the car looks at it for the last time.
constexpr float kLookAgain = 0.6f;
// Cars on a lane come a second or more apart: the next one is taken to be this long
// behind the last one in sight.
constexpr float kFollowGap = 1.2f;
// Room kept around the car and every body it passes, and the least it makes do with.
constexpr float kMargin = 0.4f;
constexpr float kLeastMargin = 0.1f;
const Vec2 kCarSize{1.0f, 2.0f};
// The view is 9:16.
constexpr float kAspect = 9.0f / 16.0f;
// Bodies drawn over a fly-over's deck pass above the road.
constexpr int kAboveTheRoad = 11;
// Until a body has been seen to move, it is taken to drive at the fastest traffic speed.
constexpr float kUnknownSpeed = 6.0f;
constexpr size_t kTrail = 6;
// The lanes of a two-way cross road either side of its middle, the widest car and train,
// and the longest car (the truck): anything longer is a train.
constexpr float kLongestCar = 3.0f;
constexpr float kLaneOffset = 0.8f;
constexpr float kCarHalfWidth = 0.6f;
constexpr float kTrainHalfWidth = 0.65f;
// Open barriers mean no train is this near the crossing; trains come far apart.
constexpr float kBarrierReach = 16.0f;
// Farther than this beyond the screen's edge, no body (a train included) reaches into it.
constexpr float kFarOff = 20.0f;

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

// Where the car is at each step of a plan that lifts for `lift` seconds and then holds.
struct Pose {
    float t = 0.0f;
    Vec2 at;
    Vec2 heading;
};

// The car's own driving, one physics step at a time.
struct Motion {
    float t = 0.0f;
    int phase = 0; // steps since the last pose kept
    float v = 0.0f;
    Vec2 at;
    size_t next = 1; // the point the car heads for
    Vec2 heading{0.0f, 1.0f};
    float left = 0.0f; // how far that point is
    bool past = false; // past what the screen shows
};

class Driver {
public:
    Driver(const std::vector<Vec2>& road, float step)
        : road_(road), step_(step),
          every_(std::max(1, static_cast<int>(std::lround(kStep / step)))) {}

    Motion start(float speed) const {
        Motion m;
        m.v = speed;
        if (road_.size() < 2) {
            m.past = true;
            return m;
        }
        m.at = road_[0];
        aim(m);
        return m;
    }

    // One step, lifting or holding; the pose is kept every kStep.
    void step(Motion& m, bool lifting, std::vector<Pose>& poses) const {
        if (m.phase == 0) {
            poses.push_back({m.t, m.at, m.heading});
        }
        // Speed first, then the move. A step that would take the car to or past the point
        // it heads for ends there without moving, and it heads on for the next point from
        // where it stands.
        if (lifting) {
            // A car standing still (at a line, or at the start) stays still.
            m.v = m.v > 0.0f ? std::max(kCreep, m.v - step_ * (kBrakeRate * m.v + kBrakeFloor))
                             : 0.0f;
        } else {
            m.v = std::min(kTop, m.v + kGas * step_);
        }
        const float travel = m.v * step_;
        if (travel >= m.left) {
            if (++m.next >= road_.size()) {
                m.past = true;
                return;
            }
            aim(m);
        } else {
            m.at = m.at + m.heading * travel;
            m.left -= travel;
        }
        m.t += step_;
        m.phase = m.phase + 1 == every_ ? 0 : m.phase + 1;
    }

    // Runs a plan that holds until `hold`, lifts until `hold + lift` and holds again, from
    // `m` up to `until`.
    void run(Motion& m, float hold, float lift, float until, std::vector<Pose>& poses) const {
        while (!m.past && m.t <= until) {
            step(m, m.t >= hold && m.t < hold + lift, poses);
        }
    }

private:
    void aim(Motion& m) const {
        const Vec2 d = road_[m.next] - m.at;
        m.left = d.length();
        if (m.left > 1e-6f) {
            m.heading = d * (1.0f / m.left);
        }
    }

    const std::vector<Vec2>& road_;
    float step_;
    int every_;
};

Box carBox(const Pose& p, float margin) {
    return {p.at, p.heading, {kCarSize.x * 0.5f + margin, kCarSize.y * 0.5f + margin}};
}

// Half the extent of a box along a unit axis.
float extent(const Box& b, Vec2 axis) {
    const Vec2 across{b.axisY.y, -b.axisY.x};
    return b.half.x * std::fabs(dot(across, axis)) + b.half.y * std::fabs(dot(b.axisY, axis));
}

// The time of the first touch of a plan with the bodies in sight, or a big number.
float firstTouch(const std::vector<Pose>& poses, const std::vector<Autopilot::Body>& traffic,
                 float margin) {
    const float carReach = Vec2{kCarSize.x * 0.5f + margin, kCarSize.y * 0.5f + margin}.length();
    size_t first = poses.size();
    const float spacing = poses.size() > 1 ? poses[1].t - poses[0].t : kStep;
    for (const Autopilot::Body& b : traffic) {
        const Vec2 half{b.size.x * 0.5f + margin, b.size.y * 0.5f + margin};
        const float reach = carReach + half.x + half.y;
        // The car and the body close in by at most this much from one pose to the next.
        const float closing = (kTop + b.speed) * spacing * 1.01f;
        for (size_t i = 0; i < first;) {
            const Pose& p = poses[i];
            const Vec2 middle = b.at + b.nose * (b.offset + b.speed * p.t);
            // Far apart: no need to test the boxes, here or for as many poses as it takes
            // to come within reach.
            const float apart = (middle - p.at).length();
            if (apart > reach) {
                i += std::max<size_t>(1, static_cast<size_t>((apart - reach) / closing));
                continue;
            }
            if (overlap(carBox(p, margin), {middle, b.nose, half})) {
                first = i;
                break;
            }
            ++i;
        }
    }
    return first < poses.size() ? poses[first].t : 1e9f;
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

// The steps of a plan in which the car is where a body from beyond the screen could be on
// a lane it crosses. The car looks at the lane once more a moment before it goes on to it,
// and what is beyond the edge of the screen then may have come as far as its top speed
// takes it since.
int unseenSteps(const std::vector<Pose>& poses, const Autopilot::Lane& lane,
                const std::vector<Autopilot::Body>& traffic, const Autopilot::View& view,
                float margin, float lookAgain, int enough) {
    const Vec2 side{-lane.way.y, lane.way.x};
    // Traffic keeps its order on a lane, and the next body comes a little after the last
    // one: anything unseen is behind the hindmost body in sight on it.
    const Autopilot::Body* last = nullptr;
    float lastNose = 0.0f;
    for (const Autopilot::Body& b : traffic) {
        if (dot(b.nose, lane.way) < 0.9f || std::fabs(dot(b.at - lane.origin, side)) > 0.5f) {
            continue;
        }
        const float nose =
            dot(b.at + b.nose * (b.offset + b.size.y * 0.5f) - lane.origin, lane.way);
        if (last == nullptr || nose < lastNose) {
            last = &b;
            lastNose = nose;
        }
    }
    // How far the car is from the lane's band at a pose (not above 0: in it).
    const auto offBand = [&](const Pose& p) {
        const Box car = carBox(p, margin);
        return std::fabs(dot(p.at - lane.origin, side)) -
               (lane.halfWidth + margin + extent(car, side));
    };
    // How many poses on the car is still off the band, however it turns.
    const float spacing = poses.size() > 1 ? poses[1].t - poses[0].t : kStep;
    const float perPose = kTop * spacing * 1.01f;
    const float turning = Vec2{kCarSize.x * 0.5f + margin, kCarSize.y * 0.5f + margin}.length();
    const auto skip = [&](const Pose& p) {
        const float off =
            std::fabs(dot(p.at - lane.origin, side)) - (lane.halfWidth + margin + turning);
        return off > perPose ? static_cast<size_t>(off / perPose) : size_t{1};
    };
    size_t in = 0;
    while (in < poses.size() && offBand(poses[in]) > 0.0f) {
        in += skip(poses[in]);
    }
    if (in >= poses.size()) {
        return 0;
    }
    if (in == poses.size()) {
        return 0;
    }
    size_t look = in;
    while (look > 0 && poses[look].t > poses[in].t - lookAgain) {
        --look;
    }
    const float lookAt = poses[look].t;
    const Vec2 moved = poses[look].at - poses.front().at;
    const Vec3 eye{view.eye.x + moved.x, view.eye.y + moved.y, 0.0f};
    float lo = 0.0f;
    float hi = 0.0f;
    // Upstream of `edge` the lane is unknown.
    float edge =
        insideView(lane.origin, lane.way, eye, view.half.x, view.half.y, lo, hi) ? lo : 0.0f;
    edge = std::min(edge, -lane.clearFor);
    int steps = 0;
    for (size_t i = in; i < poses.size(); ++i) {
        const Pose& p = poses[i];
        if (offBand(p) > 0.0f) {
            i += skip(p) - 1;
            continue;
        }
        const Box car = carBox(p, margin);
        float front = edge + lane.speed * std::max(0.0f, p.t - lookAt);
        if (last != nullptr) {
            front = std::min(front, lastNose + last->speed * (p.t - kFollowGap));
        }
        if (dot(p.at - lane.origin, lane.way) - extent(car, lane.way) <= front) {
            if (++steps >= enough) {
                return steps;
            }
        }
    }
    return steps;
}

// The lanes a crossing near the screen, with its middle at `c`, brings across the road;
// what is in sight adds to what is known of it.
void addLanes(const CrossingControl& crossing, Vec3 c, const std::vector<Autopilot::Body>& traffic,
              Autopilot::Crossing& known, std::vector<Autopilot::Lane>& lanes) {
    const GameObject& o = crossing.gameObject();
    if (known.kind == Autopilot::Crossing::Kind::Unknown) {
        known.kind = o.findChild("Bridge") != nullptr  ? Autopilot::Crossing::Kind::Bridge
                     : o.findChild("Rails") != nullptr ? Autopilot::Crossing::Kind::Rails
                                                       : Autopilot::Crossing::Kind::Road;
    }
    // Cars on a fly-over pass above the road.
    if (known.kind == Autopilot::Crossing::Kind::Bridge) {
        return;
    }
    int& ways = known.ways;
    const Vec2 middle{c.x, c.y};
    const Vec2 across = o.transform().right();
    const Vec2 side{-across.y, across.x};
    if (known.kind == Autopilot::Crossing::Kind::Rails) {
        const TrainSpwaner* trains = crossing.TS.get();
        bool open = true;
        if (trains != nullptr) {
            for (const Ref<CrossingBarrier>& b : trains->Barriers) {
                if (const CrossingBarrier* arm = b.get()) {
                    open = open && std::fabs(turnDegrees(arm->transform().localRotation(),
                                                         arm->openAngle)) < 1.0f;
                }
            }
        }
        bool trainInSight = false;
        for (const Autopilot::Body& b : traffic) {
            trainInSight = trainInSight || (b.size.y > kLongestCar + 1.0f &&
                                            std::fabs(dot(b.at - middle, side)) < 1.0f);
        }
        for (const float way : {1.0f, -1.0f}) {
            Autopilot::Lane lane;
            lane.origin = middle;
            lane.way = across * way;
            lane.halfWidth = kTrainHalfWidth;
            lane.speed = kUnknownSpeed;
            // Lowered barriers with no train in sight: one may come in at the edge.
            lane.clearFor = open || trainInSight ? kBarrierReach : 0.0f;
            lanes.push_back(lane);
        }
        return;
    }
    if (crossing.multiSpawner) {
        // Two lanes, each driving its own way.
        for (const float way : {1.0f, -1.0f}) {
            Autopilot::Lane lane;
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
    for (const Autopilot::Body& b : traffic) {
        if (std::fabs(dot(b.at - middle, side)) < kLaneOffset + 0.3f &&
            std::fabs(dot(b.nose, across)) > 0.9f) {
            ways |= dot(b.nose, across) > 0.0f ? 1 : 2;
        }
    }
    for (const float way : {1.0f, -1.0f}) {
        if (ways != 0 && (ways & (way > 0.0f ? 1 : 2)) == 0) {
            continue;
        }
        Autopilot::Lane lane;
        lane.origin = middle;
        lane.way = across * way;
        lane.halfWidth = kLaneOffset + kCarHalfWidth;
        lane.speed = kUnknownSpeed;
        lanes.push_back(lane);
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
                          const std::vector<Lane>& lanes, const View& view) {
    // Road beyond the edge of the screen is unknown: never come up to it faster than one
    // can slow down to a crawl on what is shown.
    float shown = 0.0f;
    for (size_t i = 0; i + 1 < plan.road.size(); ++i) {
        shown += (plan.road[i + 1] - plan.road[i]).length();
    }
    const float next = std::min(kTop, plan.speed + kGas * plan.step);
    const bool blind = next > kSightSpeed && shown < stoppingDistance(next, kSightSpeed) + 2.0f;
    const float first = blind ? kStep : 0.0f;
    // Only bodies that come near the road shown count.
    // The lists of a plan are kept from step to step (cleared, not freed): a step lays
    // dozens of plans.
    static thread_local std::vector<Body> seen;
    seen.clear();
    for (const Body& b : traffic) {
        const Vec2 a = b.at + b.nose * b.offset;
        const Vec2 d = b.nose * (b.speed * (kHorizon + kGoFor));
        const float reach = b.size.y * 0.5f + kCarSize.y + 2.0f * kMargin;
        for (const Vec2& p : plan.road) {
            const float len2 = dot(d, d);
            const float t = len2 > 0.0f ? std::clamp(dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
            if ((a + d * t - p).length() < reach + 1.5f) {
                seen.push_back(b);
                break;
            }
        }
    }
    // Plans are laid out when first looked at: most of the time the first one is clear.
    struct Tried {
        float hold;
        float lift;
        std::vector<Pose> poses;
        bool laid = false;
        // When it touches what is in sight with the least room: a plan that does not
        // clear that does not clear with more room either.
        float touchAtLeast = -1.0f;
    };
    static thread_local std::vector<Tried> tried;
    static thread_local std::vector<std::vector<Pose>> spare; // the last step's poses, emptied
    for (Tried& p : tried) {
        p.poses.clear();
        spare.push_back(std::move(p.poses));
    }
    tried.clear();
    const auto tryPlan = [&](float hold, float lift) {
        Tried& p = tried.emplace_back(Tried{hold, lift, {}});
        if (!spare.empty()) {
            p.poses = std::move(spare.back());
            spare.pop_back();
        }
    };
    const Driver driver(plan.road, plan.step);
    // Plans that lift now are one motion up to the moment each holds again: that motion
    // is worked out once, as far as the plans looked at need it.
    struct Lifted {
        Motion motion;
        size_t poses; // poses kept before it
    };
    static thread_local std::vector<Lifted> lifted;
    lifted.clear();
    lifted.reserve(static_cast<size_t>(kHorizon / plan.step) + 4);
    lifted.push_back({driver.start(plan.speed), 0});
    static thread_local std::vector<Pose> liftedPoses;
    liftedPoses.clear();
    liftedPoses.reserve(static_cast<size_t>(kHorizon / kStep) + 4);
    const auto posesOf = [&](Tried& p) -> const std::vector<Pose>& {
        if (p.laid) {
            return p.poses;
        }
        p.laid = true;
        const float until = p.hold + p.lift + kGoFor;
        if (p.hold > 0.0f) {
            p.poses.reserve(static_cast<size_t>(until / kStep) + 2);
            Motion m = driver.start(plan.speed);
            driver.run(m, p.hold, p.lift, until, p.poses);
            return p.poses;
        }
        while (!lifted.back().motion.past && lifted.back().motion.t < p.lift) {
            Motion m = lifted.back().motion;
            driver.step(m, true, liftedPoses);
            lifted.push_back({m, liftedPoses.size()});
        }
        size_t k = 0;
        while (!lifted[k].motion.past && lifted[k].motion.t < p.lift) {
            ++k;
        }
        p.poses.reserve(lifted[k].poses +
                        static_cast<size_t>((until - lifted[k].motion.t) / kStep) + 2);
        p.poses.assign(liftedPoses.begin(),
                       liftedPoses.begin() + static_cast<std::ptrdiff_t>(lifted[k].poses));
        Motion m = lifted[k].motion;
        driver.run(m, p.hold, p.lift, until, p.poses);
        return p.poses;
    };
    // Nothing in sight and no lane to cross: go on as the sight of the road allows.
    if (seen.empty() && lanes.empty()) {
        return first;
    }
    for (float lift = first; lift <= kHorizon + 1e-3f; lift += 0.1f) {
        tryPlan(0.0f, lift);
    }
    // The unseen steps of a plan, counted up to `enough`.
    const auto unseen = [&](const std::vector<Pose>& poses, float margin, float lookAgain,
                            int enough) {
        int steps = 0;
        for (const Lane& lane : lanes) {
            if (steps >= enough) {
                break;
            }
            steps += unseenSteps(poses, lane, seen, view, margin, lookAgain, enough - steps);
        }
        return steps;
    };
    const auto anyUnseen = [&](const std::vector<Pose>& poses, float margin) {
        for (const Lane& lane : lanes) {
            if (unseenSteps(poses, lane, seen, view, margin, kLookAgain, 1) > 0) {
                return true;
            }
        }
        return false;
    };
    // What the finger does now for a plan: 0 holds, else minus how long it lifts.
    const auto now = [](const Tried& p) {
        return p.hold > 0.0f || p.lift == 0.0f ? 0.0f : -p.lift;
    };
    // Clear of what is in sight and of what may yet come into sight, with less and less
    // room to spare.
    const auto touchAtLeast = [&](Tried& p) {
        if (p.touchAtLeast < 0.0f) {
            p.touchAtLeast = firstTouch(posesOf(p), seen, kLeastMargin);
        }
        return p.touchAtLeast;
    };
    const auto clear = [&](size_t from) -> Tried* {
        for (const float margin : {kMargin, 0.25f, kLeastMargin}) {
            for (size_t i = from; i < tried.size(); ++i) {
                Tried& p = tried[i];
                if (touchAtLeast(p) < 1e9f) {
                    continue;
                }
                const std::vector<Pose>& poses = p.poses;
                if ((margin == kLeastMargin || firstTouch(poses, seen, margin) >= 1e9f) &&
                    !anyUnseen(poses, margin)) {
                    return &p;
                }
            }
        }
        return nullptr;
    };
    if (const Tried* p = clear(0)) {
        return p->lift;
    }
    // Holding on first, to get clear of a lane before lifting for what comes next.
    const size_t lifting = tried.size();
    if (!blind && plan.speed > 0.0f) {
        for (const float hold : {0.2f, 0.4f, 0.6f, 0.9f, 1.2f}) {
            for (const float lift : {0.3f, 0.6f, 1.0f, 1.5f, 2.0f}) {
                tryPlan(hold, lift);
            }
        }
        if (clear(lifting) != nullptr) {
            return 0.0f;
        }
    }
    // A car standing still can wait for a clear moment.
    if (plan.speed == 0.0f) {
        return -kHorizon;
    }
    // Clear of what is in sight, as short a time as it can where something unseen could
    // come.
    int fewest = -1;
    const Tried* best = nullptr;
    for (Tried& p : tried) {
        if (touchAtLeast(p) < 1e9f) {
            continue;
        }
        // Judged by what is known now: a plan that puts the lane off does not see it
        // again for free.
        const int steps = unseen(p.poses, kLeastMargin, 1e9f,
                                 fewest < 0 ? std::numeric_limits<int>::max() : fewest);
        if (fewest < 0 || steps < fewest) {
            fewest = steps;
            best = &p;
        }
    }
    if (best != nullptr) {
        return now(*best);
    }
    // Nothing is clear: the plan that puts the touch off longest.
    float latest = -1.0f;
    best = &tried.front();
    for (Tried& p : tried) {
        const float touch = firstTouch(posesOf(p), seen, 0.0f);
        if (touch > latest + 1e-4f) {
            latest = touch;
            best = &p;
        }
    }
    return now(*best);
}

void Autopilot::frameEnd() {
    TargetWalker* car = TargetWalker::Inst;
    World& world = engine_.world();
    // The main camera, found once per scene; what was learnt of the last scene's crossings
    // goes with it.
    Camera2D* camera = camera_.get();
    if (camera == nullptr) {
        camera = Camera2D::main(world);
        camera_ = camera;
        crossings_.clear();
    }
    if (car == nullptr || camera == nullptr || car->GameOver || car->LevelComplete) {
        input_.setScriptHold(false);
        return;
    }
    // Nothing on screen moves between physics steps: the last decision stands.
    const double stepTime = engine_.time().fixedTime();
    if (stepTime == plannedAt_) {
        return;
    }
    plannedAt_ = stepTime;
    const Vec3 eye = camera->transform().position();
    const float halfH = camera->orthographicSize;
    const float halfW = halfH * kAspect;
    const auto inView = [&](Vec2 p, float reach) {
        return std::fabs(p.x - eye.x) <= halfW + reach && std::fabs(p.y - eye.y) <= halfH + reach;
    };

    // The road ahead, as far as the screen shows it.
    Plan plan;
    static thread_local std::vector<Vec2> road; // kept from step to step, as below
    road.clear();
    plan.road.swap(road);
    plan.speed = car->m_speed;
    plan.step = static_cast<float>(engine_.time().fixedDeltaTime());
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
    static thread_local std::vector<Body> traffic;
    static thread_local std::vector<Seen> seen;
    traffic.clear();
    seen.clear();
    // Traffic and trains drive under the road's container of traffic.
    const GameManager* manager = GameManager::Instance;
    const GenerateRoad* builder = manager != nullptr ? manager->RG.get() : nullptr;
    GameObject* cars = builder != nullptr ? builder->EnemyCarsContainer.get() : nullptr;
    static const std::vector<GameObject*> kNone;
    for (GameObject* o : cars != nullptr ? cars->children() : kNone) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        const Vec3 p = o->transform().position();
        // Far off the screen, whatever its length: not looked at more closely.
        if (!inView({p.x, p.y}, kFarOff) || !o->compareTag("EnemyCar")) {
            continue;
        }
        const auto* box = o->getComponent<BoxCollider2D>();
        const auto* sprite = o->getComponent<SpriteRenderer>();
        if (box == nullptr || (sprite != nullptr && sprite->sortingOrder >= kAboveTheRoad)) {
            continue;
        }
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
        // Speed over its last moves, timed by the physics steps they were seen at: bodies
        // move once a step, whatever the frames do.
        Seen sighting{o, {}, kUnknownSpeed};
        for (Seen& old : seen_) {
            if (old.object.get() == o) {
                sighting = std::move(old);
            }
        }
        if (!sighting.trail.empty() && (b.at - sighting.trail.back().at).length() > 3.0f) {
            sighting.trail.clear(); // sent back to its start
            sighting.speed = kUnknownSpeed;
        }
        if (sighting.trail.empty() || !(sighting.trail.back().at == b.at)) {
            sighting.trail.push_back({stepTime, b.at});
        }
        if (sighting.trail.size() > kTrail) {
            sighting.trail.erase(sighting.trail.begin());
        }
        if (sighting.trail.size() >= 3) {
            const float span =
                static_cast<float>(sighting.trail.back().time - sighting.trail.front().time);
            sighting.speed = std::max(0.0f, dot(b.at - sighting.trail.front().at, b.nose)) / span;
        }
        b.speed = sighting.speed;
        seen.push_back(std::move(sighting));
        traffic.push_back(b);
    }
    seen_.swap(seen);

    // The lanes of every cross road and railway near the screen. Which lanes a cross road
    // has and which way each drives shows in its paint; when a railway's barriers are up
    // no train is near.
    static thread_local std::vector<Lane> lanes;
    lanes.clear();
    if (builder != nullptr) {
        for (int k = 0; k < GenerateRoad::kSegmentCount; ++k) {
            for (const Ref<CrossingControl>& c : *builder->segmentCrossings(k)) {
                if (const CrossingControl* crossing = c.get()) {
                    const Vec3 c = crossing->transform().position();
                    if (std::fabs(c.x - eye.x) <= halfW + 6.0f &&
                        std::fabs(c.y - eye.y) <= halfH + 6.0f) {
                        addLanes(*crossing, c, traffic, crossings_[crossing], lanes);
                    }
                }
            }
        }
    }
    const View view{{eye.x, eye.y}, {halfW, halfH}};
    const float lift = liftTime(plan, traffic, lanes, view);

    input_.setScriptHold(lift == 0.0f);
    road.swap(plan.road);
}

} // namespace cs
