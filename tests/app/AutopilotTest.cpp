/*
 * Feeds Autopilot::liftTime hand-built scenes and checks whether it holds or lifts. Helpers supply
 * the plan, the lanes and the bodies, and the table combines them; a lift time of exactly zero
 * counts as holding.
 */
#include "app/Autopilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cs::Autopilot;
using cs::Vec2;

// The car at the origin drives up a straight road; the screen shows 14 units ahead of it,
// 4.5 to either side and 2 behind, as the play camera does.
Autopilot::Plan upTheRoad(float speed) {
    Autopilot::Plan plan;
    plan.speed = speed;
    plan.road = {{0.0f, 0.0f}, {0.0f, 14.0f}};
    return plan;
}

// Centre and half extents: y runs from 6 - 8 = -2 to 6 + 8 = 14, x from -4.5 to 4.5.
const Autopilot::View kView{{0.0f, 6.0f}, {4.5f, 8.0f}};

// A two-lane cross road at height y: the lower lane drives right, the upper left.
std::vector<Autopilot::Lane> crossRoad(float y) {
    std::vector<Autopilot::Lane> lanes;
    for (const float way : {1.0f, -1.0f}) {
        Autopilot::Lane lane;
        // For y = 6 the right-going lane lies at 5.2 and the left-going one at 6.8.
        lane.origin = {0.0f, y - 0.8f * way};
        lane.way = {way, 0.0f};
        lane.halfWidth = 0.6f;
        lane.speed = 6.0f;
        lanes.push_back(lane);
    }
    return lanes;
}

Autopilot::Body car(Vec2 at, Vec2 nose, float speed) {
    Autopilot::Body b;
    b.at = at;
    b.nose = nose;
    b.speed = speed;
    b.size = {1.1f, 2.0f};
    return b;
}

TEST(Autopilot, HoldsOrLiftsByWhatTheScreenShows) {
    struct Case {
        std::string what;
        float speed;
        std::vector<Autopilot::Body> traffic;
        std::vector<Autopilot::Lane> lanes;
        bool holds;
    };
    const auto rails = [](float clearFor) {
        Autopilot::Lane lane;
        lane.origin = {0.0f, 2.5f};
        lane.way = {1.0f, 0.0f};
        lane.halfWidth = 0.65f;
        lane.speed = 6.0f;
        lane.clearFor = clearFor;
        return lane;
    };
    Autopilot::Body train = car({-7.0f, 2.5f}, {1.0f, 0.0f}, 5.0f);
    // Half the length is 5.875, so the train's front is at -7 + 5.875 = -1.125, inside the view
    // although its middle is outside.
    train.size = {1.25f, 11.75f};
    // In the third row the crossing car reaches x = 0 after 3 / 6 = 0.5 s, when the player's car
    // has covered 8 * 0.5 = 4 units, close to the lane at 4.2; hence the lift.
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
        const float lift = Autopilot::liftTime(upTheRoad(c.speed), c.traffic, c.lanes, kView);
        EXPECT_EQ(lift == 0.0f, c.holds) << c.what << ": lift " << lift;
    }
}

} // namespace
