#include "autopilot/Planner.h"
#include "autopilot/Sight.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

using cs::Planner;
using cs::Sight;
using cs::Vec2;

// The car at the origin drives up a straight road; the screen shows 14 units ahead of it,
// 4.5 to either side and 2 behind, as the play camera does.
Sight upTheRoad(float speed) {
    Sight s;
    s.speed = speed;
    s.road = {{0.0f, 0.0f}, {0.0f, 14.0f}};
    s.area = {{0.0f, 6.0f}, {4.5f, 8.0f}};
    return s;
}

// A two-lane cross road at height y: the lower lane drives right, the upper left.
std::vector<Sight::Lane> crossRoad(float y) {
    std::vector<Sight::Lane> lanes;
    for (const float way : {1.0f, -1.0f}) {
        Sight::Lane lane;
        lane.origin = {0.0f, y - 0.8f * way};
        lane.way = {way, 0.0f};
        lane.halfWidth = 0.6f;
        lane.speed = 6.0f;
        lanes.push_back(lane);
    }
    return lanes;
}

Sight::Body car(Vec2 at, Vec2 nose, float speed) {
    Sight::Body b;
    b.at = at;
    b.nose = nose;
    b.speed = speed;
    b.size = {1.1f, 2.0f};
    return b;
}

TEST(Planner, HoldsOrLiftsByWhatTheSightShows) {
    struct Case {
        std::string what;
        float speed;
        std::vector<Sight::Body> traffic;
        std::vector<Sight::Lane> lanes;
        bool holds;
    };
    const auto rails = [](float clearFor) {
        Sight::Lane lane;
        lane.origin = {0.0f, 2.5f};
        lane.way = {1.0f, 0.0f};
        lane.halfWidth = 0.65f;
        lane.speed = 6.0f;
        lane.clearFor = clearFor;
        return lane;
    };
    Sight::Body train = car({-7.0f, 2.5f}, {1.0f, 0.0f}, 5.0f);
    train.size = {1.25f, 11.75f};
    const std::vector<Case> cases = {
        {"an empty road", 10.0f, {}, {}, true},
        {"a clear cross road at full speed", 20.0f, {}, crossRoad(6.0f), true},
        {"a car about to cross in front",
         8.0f,
         {car({-3.0f, 4.2f}, {1.0f, 0.0f}, 6.0f)},
         crossRoad(5.0f),
         false},
        {"a car that has just crossed, the next far behind it",
         12.0f,
         {car({1.8f, 5.2f}, {1.0f, 0.0f}, 5.0f)},
         {crossRoad(6.0f).front()},
         true},
        {"a train in sight coming to the rails", 6.0f, {train}, {rails(16.0f)}, false},
    };
    for (const Case& c : cases) {
        Sight s = upTheRoad(c.speed);
        s.bodies = c.traffic;
        s.lanes = c.lanes;
        const float lift = Planner::liftTime(s);
        EXPECT_EQ(lift == 0.0f, c.holds) << c.what << ": lift " << lift;
    }
}

// Barriers that come into view already down, with no train to be seen: a train is on its
// way from beyond the screen. Here the car drives right along a road that shows little
// above and below it, so a train could come on to the rails too soon for the car to be
// through: it waits back from the rails; with the barriers up it drives on.
TEST(Planner, WaitsForTheTrainBehindBarriersSeenDown) {
    struct Case {
        std::string what;
        float speed;
        bool down;
        bool holds;
    };
    const std::vector<Case> cases = {
        {"barriers up", 6.0f, false, true},
        {"barriers down, the car slow", 6.0f, true, false},
        {"barriers down, the car fast", 14.0f, true, false},
    };
    for (const Case& c : cases) {
        Sight s;
        s.speed = c.speed;
        s.road = {{0.0f, 0.0f}, {16.0f, 0.0f}};
        s.area = {{6.0f, 0.0f}, {10.0f, 2.0f}};
        for (const float way : {1.0f, -1.0f}) {
            Sight::Lane lane;
            lane.origin = {13.0f, 0.0f};
            lane.way = {0.0f, way};
            lane.halfWidth = 0.65f;
            lane.speed = 6.0f;
            lane.clearFor = c.down ? 0.0f : 16.0f;
            lane.trainComing = c.down;
            s.lanes.push_back(lane);
        }
        const float lift = Planner::liftTime(s);
        EXPECT_EQ(lift == 0.0f, c.holds) << c.what << ": lift " << lift;
    }
}

// The view of a camera at (0, 6) half 8 high: from 1.25 above its foot (the banner) to 1.5
// below its top (the top bar), 4.5 either side.
TEST(Sight, VisibleAreaIsTheViewLessTheBannerAndTheTopBar) {
    const Sight::Area a = Sight::visibleArea({0.0f, 6.0f}, 8.0f);
    EXPECT_NEAR(a.centre.y - a.half.y, -2.0f + 1.25f, 1e-4f);
    EXPECT_NEAR(a.centre.y + a.half.y, 14.0f - 1.5f, 1e-4f);
    EXPECT_NEAR(a.half.x, 4.5f, 1e-4f);
    // A longer screen shows more above and below, the bars as high on the canvas.
    const Sight::Area longer = Sight::visibleArea({0.0f, 6.0f}, 9.75f, 2340.0f);
    EXPECT_NEAR(longer.centre.y - longer.half.y, 6.0f - 9.75f + 1.25f, 1e-4f);
    EXPECT_NEAR(longer.half.x, 4.5f, 1e-4f);
}

// A scene near the screen: the car driving up a road, a one-lane cross road ahead with a
// car that has just crossed, a railway further up with its barrier up.
Sight::Scene sceneAt(double time) {
    Sight::Scene s;
    s.time = time;
    s.eye = {0.0f, 1.6f};
    s.speed = 8.0f;
    s.road = {{0.0f, 0.0f}, {0.0f, 30.0f}};
    Sight::Thing crossing;
    crossing.id = 1;
    crossing.at = {2.0f + 5.0f * static_cast<float>(time), 5.0f};
    crossing.nose = {1.0f, 0.0f};
    crossing.size = {1.1f, 2.0f};
    s.bodies.push_back(crossing);
    Sight::Place road;
    road.id = 10;
    road.kind = Sight::Place::Kind::Road;
    road.middle = {0.0f, 5.0f};
    s.crossings.push_back(road);
    Sight::Place rails;
    rails.id = 11;
    rails.kind = Sight::Place::Kind::Rails;
    rails.middle = {0.0f, 8.0f};
    rails.arms = {{{-2.0f, 7.0f}, false}};
    s.crossings.push_back(rails);
    return s;
}

bool sameSight(const Sight& a, const Sight& b) {
    if (a.road.size() != b.road.size() || a.bodies.size() != b.bodies.size() ||
        a.lanes.size() != b.lanes.size()) {
        return false;
    }
    for (size_t i = 0; i < a.road.size(); ++i) {
        if (!(a.road[i] == b.road[i])) {
            return false;
        }
    }
    for (size_t i = 0; i < a.bodies.size(); ++i) {
        const Sight::Body& x = a.bodies[i];
        const Sight::Body& y = b.bodies[i];
        if (!(x.at == y.at) || x.speed != y.speed || !(x.size == y.size) ||
            x.tailHidden != y.tailHidden) {
            return false;
        }
    }
    for (size_t i = 0; i < a.lanes.size(); ++i) {
        if (!(a.lanes[i].origin == b.lanes[i].origin) ||
            a.lanes[i].clearFor != b.lanes[i].clearFor) {
            return false;
        }
    }
    return true;
}

// Whatever lies outside the visible area (under the banner, under the top bar, beyond the
// sides), frame after frame, the sight and so the finger come out the same; and what
// shows in it does count.
TEST(Sight, WhatLiesOutsideTheViewChangesNoDecision) {
    struct Extra {
        std::string what;
        void (*add)(Sight::Scene&, double time);
        bool changes;
    };
    const std::vector<Extra> extras = {
        {"a car under the banner, driving across",
         [](Sight::Scene& s, double t) {
             s.bodies.push_back(
                 {2, {-4.0f + 6.0f * static_cast<float>(t), -6.0f}, {1, 0}, {1.1f, 2.0f}, 0.0f});
         },
         false},
        {"a car under the top bar",
         [](Sight::Scene& s, double) {
             s.bodies.push_back({3, {0.0f, 9.4f}, {0, -1}, {1.1f, 2.0f}, 0.0f});
         },
         false},
        {"a car just off the side of the screen, about to come on",
         [](Sight::Scene& s, double t) {
             s.bodies.push_back(
                 {4, {-6.2f + 0.5f * static_cast<float>(t), 5.8f}, {1, 0}, {1.1f, 2.0f}, 0.0f});
         },
         false},
        {"the railway's far barrier, down, under the top bar",
         [](Sight::Scene& s, double) {
             s.crossings[1].arms.push_back({{2.0f, 9.0f}, true});
         },
         false},
        {"a crossing under the banner",
         [](Sight::Scene& s, double) {
             Sight::Place p;
             p.id = 12;
             p.kind = Sight::Place::Kind::TwoWayRoad;
             p.middle = {0.0f, -8.0f};
             s.crossings.push_back(p);
         },
         false},
        {"a car in view, coming along the cross road",
         [](Sight::Scene& s, double t) {
             s.bodies.push_back(
                 {5, {-3.0f + 5.0f * static_cast<float>(t), 5.0f}, {1, 0}, {1.1f, 2.0f}, 0.0f});
         },
         true},
    };
    for (const Extra& e : extras) {
        Sight plain;
        Sight more;
        bool sameAll = true;
        bool sameFingerAll = true;
        for (int frame = 0; frame < 8; ++frame) {
            const double t = 0.02 * frame;
            Sight::Scene a = sceneAt(t);
            Sight::Scene b = sceneAt(t);
            e.add(b, t);
            plain.look(a);
            more.look(b);
            sameAll = sameAll && sameSight(plain, more);
            sameFingerAll = sameFingerAll &&
                            (Planner::liftTime(plain) == 0.0f) == (Planner::liftTime(more) == 0.0f);
        }
        if (e.changes) {
            EXPECT_FALSE(sameAll) << e.what;
            EXPECT_FALSE(sameFingerAll) << e.what;
        } else {
            EXPECT_TRUE(sameAll) << e.what;
            EXPECT_TRUE(sameFingerAll) << e.what;
        }
    }
}

// A body is seen by the part of it in the area: a train coming on at the side shows as the
// stretch on screen, with the rest of it left unknown behind.
TEST(Sight, LongBodyCountsByItsVisiblePart) {
    Sight sight;
    Sight::Scene s;
    s.eye = {0.0f, 1.6f};
    s.road = {{0.0f, 0.0f}, {0.0f, 20.0f}};
    s.bodies.push_back({7, {-6.0f, 4.0f}, {1, 0}, {1.25f, 11.75f}, 0.0f});
    sight.look(s);
    ASSERT_EQ(sight.bodies.size(), 1u);
    const Sight::Body& b = sight.bodies.front();
    // From the screen's left edge (-4.5) to the train's nose (-6 + 5.875).
    EXPECT_NEAR(b.size.y, -0.125f + 4.5f, 1e-3f);
    EXPECT_NEAR(b.at.x, 0.5f * (-4.5f - 0.125f), 1e-3f);
    EXPECT_TRUE(b.tailHidden);
    // The road stops at the top bar.
    EXPECT_NEAR(sight.road.back().y, 1.6f + 8.0f - 1.5f, 1e-3f);
}

} // namespace

// No plan is clear of all that may come from beyond the screen. A car on the cross road
// right ahead, not yet timed, may be where the car goes through at speed only if it is
// slower than it looks; lifting would creep the car into the lanes with the unseen. Going
// through wins; where the car ahead is surely in the way, lifting does.
TEST(Planner, GoesThroughRatherThanCreepIntoTheLanes) {
    struct Case {
        float speed;
        float lanesAt;
        float bodyX;
        float spread;
        bool holds;
    };
    const std::vector<Case> cases = {
        {6.0f, 4.5f, 0.25f, 0.5f, true},   {6.0f, 4.5f, 0.5f, 1.0f, true},
        {8.0f, 3.5f, 0.75f, 0.5f, true},   {8.0f, 3.5f, 0.75f, 1.0f, true},
        {6.0f, 4.5f, -0.75f, 0.0f, false},
    };
    for (const Case& c : cases) {
        Sight s = upTheRoad(c.speed);
        s.lanes = crossRoad(c.lanesAt);
        Sight::Body b = car({c.bodyX, c.lanesAt - 0.8f}, {1.0f, 0.0f}, 5.0f);
        b.spread = c.spread;
        s.bodies = {b};
        const float lift = Planner::liftTime(s);
        EXPECT_EQ(lift == 0.0f, c.holds)
            << "speed " << c.speed << ", car ahead at " << c.bodyX << ": lift " << lift;
    }
}

// On a narrow view of a cross road, with a car on it going away, choosing afresh would lift
// a moment; a driver already going through keeps going while that stays clear of what is
// in sight, and one that was lifting chooses afresh.
TEST(Planner, KeepsGoingThroughOnceItChoseTo) {
    Sight s = upTheRoad(4.3f);
    s.area = {{0.6f, 6.0f}, {2.95f, 8.0f}};
    s.lanes = crossRoad(5.8f);
    Sight::Body b = car({-1.5f, 6.6f}, {-1.0f, 0.0f}, 4.75f);
    b.spread = 1.0f;
    s.bodies = {b};
    const float fresh = Planner::liftTime(s);
    ASSERT_NE(fresh, 0.0f);
    Planner going;
    ASSERT_EQ(going.next(upTheRoad(4.3f)), 0.0f);
    EXPECT_EQ(going.next(s), 0.0f);
    Planner fromRest;
    EXPECT_EQ(fromRest.next(s), fresh);
}

// A train coming on from beyond the edge of the screen runs on behind it as long as a train
// is: the car waits for its tail, not for the edge of what shows of it. The same visible
// part ending on screen is a short body the car can go behind much sooner.
TEST(Planner, WaitsForTheHiddenTailOfATrain) {
    const auto liftFor = [](bool tailHidden) {
        Sight s = upTheRoad(6.0f);
        Sight::Lane rails;
        rails.origin = {0.0f, 5.0f};
        rails.way = {-1.0f, 0.0f};
        rails.halfWidth = Sight::kTrainHalfWidth;
        rails.speed = 6.0f;
        rails.clearFor = 16.0f;
        s.lanes = {rails};
        // From its nose, 1.5 past the road, to the right edge of the screen.
        Sight::Body train = car({1.5f, 5.0f}, {-1.0f, 0.0f}, 5.0f);
        train.size = {1.12f, 6.0f};
        train.spread = 0.3f;
        train.tailHidden = tailHidden;
        s.bodies = {train};
        return Planner::liftTime(s);
    };
    const float shown = liftFor(false);
    const float hidden = liftFor(true);
    ASSERT_NE(shown, 0.0f) << "the visible part still covers the road";
    EXPECT_GT(std::fabs(hidden), std::fabs(shown) + 0.5f)
        << "shown " << shown << ", hidden " << hidden;
}

// A car close behind a slower one on its lane comes to take that one's speed: what it was
// timed at is unsure by the difference. One well behind keeps the spread of a timed car, as
// does the one ahead.
TEST(Sight, CarCloseBehindASlowerOneMayTakeItsSpeed) {
    struct Case {
        std::string what;
        float behindAt;
        bool widened;
    };
    const std::vector<Case> cases = {
        {"half a unit behind", 0.0f, true},
        {"a unit and a half behind", -1.0f, true},
        {"four units behind", -3.5f, false},
    };
    for (const Case& c : cases) {
        Sight sight;
        for (int frame = 0; frame < 8; ++frame) {
            const float t = 0.02f * static_cast<float>(frame);
            Sight::Scene s;
            s.time = t;
            s.eye = {0.0f, 1.6f};
            s.road = {{0.0f, 0.0f}, {0.0f, 20.0f}};
            s.bodies.push_back({1, {2.5f + 4.0f * t, 5.0f}, {1, 0}, {0.9f, 2.0f}, 0.0f});
            s.bodies.push_back({2, {c.behindAt + 6.0f * t, 5.0f}, {1, 0}, {0.9f, 2.0f}, 0.0f});
            sight.look(s);
        }
        ASSERT_EQ(sight.bodies.size(), 2u) << c.what;
        const Sight::Body& behind = sight.bodies[1];
        EXPECT_NEAR(behind.speed, 6.0f, 0.05f) << c.what;
        EXPECT_EQ(behind.spread >= 2.0f, c.widened) << c.what << ": spread " << behind.spread;
        EXPECT_NEAR(sight.bodies[0].spread, Sight::kTimedSpread, 1e-4f) << c.what;
    }
}
