#include "autopilot/Planner.h"

#include "driving/TargetWalker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace cs {

namespace {

// The car's own driving.
constexpr float kTop = TargetWalker::kTopSpeed;
constexpr float kCreep = TargetWalker::kCreep;
constexpr float kGas = TargetWalker::kGas;
constexpr float kBrakeRate = TargetWalker::kBrakeRate;
constexpr float kBrakeFloor = TargetWalker::kBrakeFloor;
constexpr float kStep = 0.04f;
// The longest lift a plan tries, and how long it holds after it.
constexpr float kHorizon = 3.2f;
constexpr float kGoFor = 2.0f;
// A plan is followed on until the car is past the lanes it crosses, for at most this long
// after it holds again.
constexpr float kPastFor = 6.0f;
// How long before it goes on to a lane the car looks at it for the last time.
constexpr float kLookAgain = 0.3f;
// Cars on a lane come a second or more apart: the next one is taken to be this long
// behind the last one in sight.
constexpr float kFollowGap = 1.2f;
// Room kept around the car and every body it passes, and the least it makes do with.
constexpr float kMargin = 0.5f;
constexpr float kLeastMargin = 0.1f;
const Vec2 kCarSize{1.0f, 2.0f};
// Trains are wider than any car.
constexpr float kTrainWidth = 1.0f;
// Cars on a lane keep their order: the next one comes after the hindmost in sight.
constexpr float kUnknownSpeed = Sight::kUnknownSpeed;
// What touching a body where only its unsure speed may put it weighs, in poses spent where
// something unseen could come.
constexpr int kUnsureTouch = 4;

// The speed at which the car may come up to the edge of what the screen shows, and the
// distance it needs to slow from v to it. Slow enough that a crossing coming into view can
// still be met at a creep: traffic comes on to the screen late on roads that run down or
// sideways.
constexpr float kSightSpeed = 6.0f;
float stoppingDistance(float from, float to) {
    // dv/ds = -(a v + b) / v, with a the brake rate and b its floor
    if (from <= to) {
        return 0.0f;
    }
    constexpr float a = kBrakeRate;
    constexpr float b = kBrakeFloor;
    return (1.0f / a) * (from - to) - (b / (a * a)) * std::log((a * from + b) / (a * to + b));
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
    float s = 0.0f;    // how far it has come along the road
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
            m.s += travel;
        }
        m.t += step_;
        m.phase = m.phase + 1 == every_ ? 0 : m.phase + 1;
    }

    // Runs a plan that holds until `hold`, lifts until `hold + lift` and holds again, from
    // `m` up to `until` and on until the car has come `pastS` along the road (past the
    // lanes it crosses), within reason.
    void run(Motion& m, float hold, float lift, float until, float pastS,
             std::vector<Pose>& poses) const {
        while (!m.past && (m.t <= until || m.s <= pastS) && m.t <= until + kPastFor) {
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
float firstTouch(const std::vector<Pose>& poses, const std::vector<Sight::Body>& traffic,
                 float margin, bool sure = false) {
    const float carReach = Vec2{kCarSize.x * 0.5f + margin, kCarSize.y * 0.5f + margin}.length();
    size_t first = poses.size();
    const float spacing = poses.size() > 1 ? poses[1].t - poses[0].t : kStep;
    for (const Sight::Body& b : traffic) {
        const Vec2 half0{b.size.x * 0.5f + margin, b.size.y * 0.5f + margin};
        // The car and the body close in by at most this much from one pose to the next.
        const float closing = (kTop + b.speed + b.spread) * spacing * 1.01f;
        for (size_t i = 0; i < first;) {
            const Pose& p = poses[i];
            const Vec2 middle = b.at + b.nose * (b.speed * p.t);
            // Where it may be, as sure as its speed is.
            const Vec2 half{half0.x, half0.y + (sure ? 0.0f : b.spread) * p.t};
            const float reach = carReach + half.x + half.y;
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
bool insideView(Vec2 from, Vec2 way, Vec2 eye, float halfW, float halfH, float& lo, float& hi) {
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
int unseenSteps(const std::vector<Pose>& poses, const Sight::Lane& lane,
                const std::vector<Sight::Body>& traffic, const Sight::Area& view, float margin,
                float lookAgain, int enough) {
    const Vec2 side{-lane.way.y, lane.way.x};
    // Traffic keeps its order on a lane, and the next body comes a little after the last
    // one: anything unseen is behind the hindmost body in sight on it.
    const Sight::Body* last = nullptr;
    float lastNose = 0.0f;
    for (const Sight::Body& b : traffic) {
        if (dot(b.nose, lane.way) < 0.9f || std::fabs(dot(b.at - lane.origin, side)) > 0.5f) {
            continue;
        }
        const float nose = dot(b.at + b.nose * (b.size.y * 0.5f) - lane.origin, lane.way);
        if (last == nullptr || nose < lastNose) {
            last = &b;
            lastNose = nose;
        }
    }
    // One that runs on beyond the edge behind may be a train: what follows it is unknown.
    if (last != nullptr && last->tailHidden) {
        last = nullptr;
    }
    // How far the car is from the lane's band at a pose (not above 0: in it).
    const auto offBand = [&](const Pose& p) {
        const Box car = carBox(p, margin);
        const float across = std::fabs(dot(p.at - lane.origin, side)) -
                             (lane.halfWidth + margin + extent(car, side));
        // Beyond the ends of its cross road a lane is no lane.
        const float along = std::fabs(dot(p.at - lane.origin, lane.way)) - lane.reach;
        return std::max(across, along);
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
    const Vec2 eye = view.centre + moved;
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

// A plan tried: hold for `hold`, lift for `lift`, hold again. Its poses are laid out when
// first looked at: most of the time the first plan is clear.
struct Tried {
    float hold = 0.0f;
    float lift = 0.0f;
    std::vector<Pose> poses;
    bool laid = false;
    // When it touches what is in sight with the least room: a plan that does not clear
    // that does not clear with more room either.
    float touchAtLeast = -1.0f;
};

// Plans that lift now are one motion up to the moment each holds again.
struct Lifted {
    Motion motion;
    size_t poses = 0; // poses kept before it
};

} // namespace

struct Planner::Buffers {
    std::vector<Sight::Body> seen;
    // The plans of this decision are the first `count`; the rest keep their room.
    std::vector<Tried> tried;
    size_t count = 0;
    std::vector<Lifted> lifted;
    std::vector<Pose> liftedPoses;
    std::vector<Pose> waiting;

    Buffers() {
        seen.reserve(64);
        tried.resize(64);
        for (Tried& p : tried) {
            p.poses.reserve(256);
        }
        lifted.reserve(512);
        liftedPoses.reserve(128);
        waiting.reserve(128);
    }
    Tried& add(float hold, float lift) {
        if (count == tried.size()) {
            tried.emplace_back();
        }
        Tried& p = tried[count++];
        p.hold = hold;
        p.lift = lift;
        p.poses.clear();
        p.laid = false;
        p.touchAtLeast = -1.0f;
        return p;
    }
};

Planner::Planner() : buffers_(std::make_unique<Buffers>()) {}
Planner::~Planner() = default;
Planner::Planner(Planner&&) noexcept = default;
Planner& Planner::operator=(Planner&&) noexcept = default;

float Planner::liftTime(const Sight& sight) {
    Planner fresh;
    return fresh.decide(sight, false);
}

float Planner::next(const Sight& sight) {
    const float lift = decide(sight, going_);
    going_ = lift == 0.0f;
    return lift;
}

float Planner::decide(const Sight& sight, bool going) {
    const std::vector<Sight::Body>& traffic = sight.bodies;
    const std::vector<Sight::Lane>& lanes = sight.lanes;
    const Sight::Area& view = sight.area;
    struct {
        const std::vector<Vec2>& road;
        float speed;
        float step;
    } const plan{sight.road, sight.speed, sight.step};
    // Road beyond the edge of the screen is unknown: never come up to it faster than one
    // can slow down to a crawl on what is shown.
    float shown = 0.0f;
    for (size_t i = 0; i + 1 < plan.road.size(); ++i) {
        shown += (plan.road[i + 1] - plan.road[i]).length();
    }
    const float next = std::min(kTop, plan.speed + kGas * plan.step);
    const bool blind = next > kSightSpeed && shown < stoppingDistance(next, kSightSpeed) + 2.0f;
    Buffers& buf = *buffers_;
    // Only bodies that come near the road shown count.
    std::vector<Sight::Body>& seen = buf.seen;
    seen.clear();
    for (Sight::Body b : traffic) {
        // What runs on beyond the edge behind is as long as its kind may be: a train (the
        // widest body) or the longest car.
        if (b.tailHidden && b.size.x > kTrainWidth && b.size.y < Sight::kTrainLength) {
            b.at = b.at - b.nose * (0.5f * (Sight::kTrainLength - b.size.y));
            b.size.y = Sight::kTrainLength;
        }
        const Vec2 a = b.at;
        const Vec2 d = b.nose * ((b.speed + b.spread) * (kHorizon + kGoFor));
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
    // How far along the road shown the car is past every lane it crosses there: plans are
    // judged out to that point, so that lifting towards lanes never looks clear only
    // because the car is not in them yet when the plan stops looking.
    float pastS = 0.0f;
    {
        const float reach = Vec2{kCarSize.x * 0.5f + kMargin, kCarSize.y * 0.5f + kMargin}.length();
        float along = 0.0f;
        for (size_t i = 0; i + 1 < plan.road.size(); ++i) {
            const Vec2 d = plan.road[i + 1] - plan.road[i];
            const float len = d.length();
            for (float u = 0.0f; u < len; u += 0.2f) {
                const Vec2 at = plan.road[i] + d * (u / len);
                for (const Sight::Lane& lane : lanes) {
                    const Vec2 side{-lane.way.y, lane.way.x};
                    if (std::fabs(dot(at - lane.origin, side)) <= lane.halfWidth + reach &&
                        std::fabs(dot(at - lane.origin, lane.way)) <= lane.reach) {
                        pastS = along + u;
                    }
                }
            }
            along += len;
        }
    }
    const float first = blind ? kStep : 0.0f;
    std::vector<Tried>& tried = buf.tried;
    buf.count = 0;
    const Driver driver(plan.road, plan.step);
    // Plans that lift now are one motion up to the moment each holds again: that motion
    // is worked out once, as far as the plans looked at need it.
    std::vector<Lifted>& lifted = buf.lifted;
    lifted.clear();
    lifted.push_back({driver.start(plan.speed), 0});
    std::vector<Pose>& liftedPoses = buf.liftedPoses;
    liftedPoses.clear();
    const auto posesOf = [&](Tried& p) -> const std::vector<Pose>& {
        if (p.laid) {
            return p.poses;
        }
        p.laid = true;
        const float until = p.hold + p.lift + kGoFor;
        if (p.hold > 0.0f) {
            p.poses.reserve(static_cast<size_t>(until / kStep) + 2);
            Motion m = driver.start(plan.speed);
            driver.run(m, p.hold, p.lift, until, pastS, p.poses);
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
        driver.run(m, p.hold, p.lift, until, pastS, p.poses);
        return p.poses;
    };
    // Nothing in sight and no lane to cross: go on as the sight of the road allows.
    if (seen.empty() && lanes.empty()) {
        return first;
    }
    for (float lift = first; lift <= kHorizon + 1e-3f; lift += 0.1f) {
        buf.add(0.0f, lift);
    }
    // The unseen steps of a plan, counted up to `enough`.
    const auto unseen = [&](const std::vector<Pose>& poses, float margin, float lookAgain,
                            int enough) {
        int steps = 0;
        for (const Sight::Lane& lane : lanes) {
            if (steps >= enough) {
                break;
            }
            steps += unseenSteps(poses, lane, seen, view, margin, lookAgain, enough - steps);
        }
        return steps;
    };
    const auto anyUnseen = [&](const std::vector<Pose>& poses, float margin) {
        for (const Sight::Lane& lane : lanes) {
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
            for (size_t i = from; i < buf.count; ++i) {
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
    const size_t lifting = buf.count;
    if (!blind && plan.speed > 0.0f) {
        for (const float hold : {0.2f, 0.4f, 0.6f, 0.9f, 1.2f}) {
            for (const float lift : {0.3f, 0.6f, 1.0f, 1.5f, 2.0f}) {
                buf.add(hold, lift);
            }
        }
        if (clear(lifting) != nullptr) {
            return 0.0f;
        }
    }
    // Nothing is clear of all that may come: a car already going through goes on unless a
    // body in sight, at the speed it was timed at, would surely be hit. Choosing afresh each
    // step swaps going through for lifting and back, and lifting a moment at a time creeps
    // into the lanes.
    if (going && plan.speed > 0.0f && firstTouch(posesOf(tried[0]), seen, 0.0f, true) >= 1e9f) {
        return now(tried[0]);
    }
    // A car standing still can wait for a clear moment.
    if (plan.speed == 0.0f) {
        return -kHorizon;
    }
    // Clear of what is in sight, as short a time as it can where something unseen could
    // come.
    int fewest = -1;
    const Tried* best = nullptr;
    for (size_t i = 0; i < buf.count; ++i) {
        Tried& p = tried[i];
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
    // Barriers down and no train in sight: the train comes from beyond the screen at any
    // moment. Going on is only for a plan clear of it (none, here): wait for it, as far
    // from the rails as the car can keep.
    bool waiting = false;
    if (best != nullptr && fewest > 0) {
        bool coming = false;
        for (const Sight::Lane& lane : lanes) {
            coming = coming || (lane.trainComing && unseenSteps(best->poses, lane, seen, view,
                                                                kLeastMargin, 1e9f, 1) > 0);
        }
        // Waiting is only waiting while the car keeps off the rails meanwhile.
        if (coming) {
            const Tried* longest = nullptr;
            for (size_t i = 0; i < buf.count; ++i) {
                Tried& p = tried[i];
                if (p.hold == 0.0f && touchAtLeast(p) >= 1e9f &&
                    (longest == nullptr || p.lift > longest->lift)) {
                    longest = &p;
                }
            }
            bool offRails = longest != nullptr;
            for (const Sight::Lane& lane : lanes) {
                if (offRails && lane.trainComing) {
                    std::vector<Pose>& waiting = buf.waiting;
                    waiting.clear();
                    for (const Pose& q : longest->poses) {
                        if (q.t <= longest->lift) {
                            waiting.push_back(q);
                        }
                    }
                    offRails = unseenSteps(waiting, lane, seen, view, kLeastMargin, 1e9f, 1) == 0;
                }
            }
            if (offRails) {
                best = longest;
                waiting = true;
            }
        }
    }
    // Going through on a body's likeliest place beats creeping into the lanes: a plan that
    // touches what is in sight only where its speed is not yet sure is weighed against the
    // time the others spend where something unseen could come.
    if (!waiting) {
        const int bound = best != nullptr ? fewest - kUnsureTouch : std::numeric_limits<int>::max();
        for (size_t i = 0; i < buf.count; ++i) {
            Tried& p = tried[i];
            if (bound <= 0 || touchAtLeast(p) >= 1e9f ||
                firstTouch(p.poses, seen, 0.0f, true) < 1e9f) {
                continue;
            }
            const int steps = unseen(p.poses, kLeastMargin, 1e9f, bound);
            if (steps < bound && (best == nullptr || steps + kUnsureTouch < fewest)) {
                fewest = steps + kUnsureTouch;
                best = &p;
            }
        }
    }
    if (best != nullptr) {
        return now(*best);
    }
    // Nothing is clear of where what is in sight may be: the one clear of where it is
    // likeliest to be (each at the speed it was timed at), with least time where something
    // unseen could come; holding on through lanes beats creeping into them.
    {
        int fewestSure = -1;
        const Tried* sure = nullptr;
        for (size_t i = 0; i < buf.count; ++i) {
            Tried& p = tried[i];
            if (firstTouch(posesOf(p), seen, 0.0f, true) < 1e9f) {
                continue;
            }
            const int steps = unseen(p.poses, kLeastMargin, 1e9f, std::numeric_limits<int>::max());
            if (fewestSure < 0 || steps < fewestSure) {
                fewestSure = steps;
                sure = &p;
            }
        }
        if (sure != nullptr) {
            return now(*sure);
        }
    }
    // Nothing is clear: the plan that puts the touch off longest.
    float latest = -1.0f;
    best = &tried[0];
    for (size_t i = 0; i < buf.count; ++i) {
        Tried& p = tried[i];
        const float touch = firstTouch(posesOf(p), seen, 0.0f);
        if (touch > latest + 1e-4f) {
            latest = touch;
            best = &p;
        }
    }
    return now(*best);
}

} // namespace cs
