/*
 * Checks when an overlap raises its events: once on both sides as it begins, not again while it
 * lasts, and anew once the pair has parted or been switched off and on. Tests place boxes with
 * box(), change something directly between steps or from a Driver during the fixed update, and let
 * steps() run the physics. What the ContactLogs hear lands in the shared list `events`, which is
 * then compared with the expected entries, by exact order or by count. Later groups cover trigger
 * and solid swaps, handlers that remove objects during delivery, and the layer matrix.
 */
#include "PhysicsFixture.h"

namespace cs::test {
namespace {

using Events = std::vector<std::string>;

// --- Switched off before the overlap -------------------------------------------------

enum class Off { Nothing, DisableCollider, Deactivate, StopSimulating, Destroy };

struct OffCase {
    const char* name;
    Off action;
    bool onCar; // else on the area
};

// Lets googletest print a failing case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const OffCase& c) {
    return os << c.name;
}

class SwitchedOff : public PhysicsTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(SwitchedOff, RaisesNothingUntilSwitchedBackOn) {
    const OffCase& oc = GetParam();
    GameObject* car = box("Car", {0.0f, 0.0f}, BodyType::Kinematic);
    // The area shares the car's centre and is twice its size, so the two overlap from the first
    // step on. Silence can then only come from what was switched off.
    GameObject* area = box("Area", {0.0f, 0.0f}, std::nullopt, true, {2.0f, 2.0f});
    GameObject* subject = oc.onCar ? car : area;
    // One switch for both directions: apply(true) takes the subject out, apply(false) brings it
    // back. Destroy ignores the flag because it has no way back.
    const auto apply = [&](bool off) {
        switch (oc.action) {
        case Off::Nothing:
            break;
        case Off::DisableCollider:
            collider(subject)->setEnabled(!off);
            break;
        case Off::Deactivate:
            subject->setActive(!off);
            break;
        case Off::StopSimulating:
            body(subject)->setSimulated(!off);
            break;
        case Off::Destroy:
            // From its fixed update: the step of that frame still holds the object.
            subject->addComponent<Driver>([this, subject] { world().destroy(subject); });
            break;
        }
    };
    apply(true);
    steps(5);
    // The control case: it proves that this setup does raise one event per side, and just once in
    // five steps, so the empty lists of the other cases mean something.
    if (oc.action == Off::Nothing) {
        EXPECT_EQ(events, (Events{"Car:trigger:Area", "Area:trigger:Car"}));
        return;
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(events.empty()) << events.front();
    // A destroyed subject cannot be switched back on, and its pointer must not be used after this
    // point, so the case ends before apply(false).
    if (oc.action == Off::Destroy) {
        return;
    }
    apply(false); // back on while overlapping: a new first overlap
    steps(5);
    // Two entries in total and one of each name: both sides hear the new overlap once. The order
    // of the two is left open here.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(count("Car:trigger:Area"), 1);
    EXPECT_EQ(count("Area:trigger:Car"), 1);
}

// StopSimulating is listed for the car only: the area is built without a Rigidbody2D, so
// body(subject) would have nothing to switch off. A new case with that action needs onCar set to
// true.
const OffCase kOffCases[] = {
    {"NothingSwitchedOff", Off::Nothing, false},
    {"AreaColliderDisabled", Off::DisableCollider, false},
    {"CarColliderDisabled", Off::DisableCollider, true},
    {"AreaDeactivated", Off::Deactivate, false},
    {"CarDeactivated", Off::Deactivate, true},
    {"CarNotSimulated", Off::StopSimulating, true},
    {"AreaDestroyed", Off::Destroy, false},
    {"CarDestroyed", Off::Destroy, true},
};

// The name becomes part of the test's name, so it must be unique within the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Physics, SwitchedOff, ::testing::ValuesIn(kOffCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- First overlap -----------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapFiresOnceWhileItLastsAndAgainAfterSeparating) {
    // The half widths are 0.5 for the car and 1 for the area, so on the x axis they overlap while
    // the centres are less than 1.5 apart.
    GameObject* car = box("Car", {-3.0f, 0.0f}, BodyType::Kinematic);
    box("Area", {0.0f, 0.0f}, std::nullopt, true, {2.0f, 2.0f});
    Rigidbody2D* rb = body(car);
    // Outside for 10 steps, sliding about inside for 50, out for 10, back in for 10.
    int step = 0;
    // The counter is captured by reference and lives in the test body, which outlasts the steps()
    // calls that run this function.
    car->addComponent<Driver>([rb, &step] {
        const int k = step++;
        if (k < 10) {
            rb->MovePosition({-3.0f, 0.0f});
        } else if (k < 60) {
            // x runs from -0.25 at k = 10 to 0.24 at k = 59, well inside the 1.5 limit, so the car
            // keeps moving without ever parting from the area.
            rb->MovePosition({0.01f * static_cast<float>(k - 35), 0.02f});
        } else if (k < 70) {
            rb->MovePosition({3.0f, 0.0f});
        } else {
            rb->MovePosition({0.3f, 0.0f});
        }
    });
    steps(10);
    EXPECT_TRUE(events.empty());
    steps(50);
    EXPECT_EQ(count("Car:trigger:Area"), 1);
    EXPECT_EQ(count("Area:trigger:Car"), 1);
    // Leaving adds no entry, so the total stays at 2 until the car comes back.
    steps(10);
    EXPECT_EQ(events.size(), 2u);
    steps(10);
    EXPECT_EQ(count("Car:trigger:Area"), 2);
    EXPECT_EQ(count("Area:trigger:Car"), 2);
    EXPECT_EQ(events.size(), 4u);
}

struct Arrival {
    const char* name;
    bool byRequests; // else by velocity
};

// Runs the same approach once by position requests and once by velocity, as both must raise the
// events in the same step.
class EventTiming : public PhysicsTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(EventTiming, ArrivesInTheStepWhoseEndPosesOverlap) {
    // 0.1 a step from x = -2.05: a gap of 0.05 after step 10, overlapping after step 11.
    GameObject* car = box("Car", {-2.05f, 0.0f}, BodyType::Kinematic);
    box("Area", {0.0f, 0.0f}, std::nullopt, true);
    Rigidbody2D* rb = body(car);
    if (GetParam().byRequests) {
        car->addComponent<Driver>([rb] { rb->MovePosition(rb->position() + Vec2{0.1f, 0.0f}); });
    } else {
        // 5 units a second over a fixed step of 0.02 s gives the same 0.1 a step as the requests
        // above.
        rb->setVelocity({5.0f, 0.0f});
    }
    steps(10);
    // The car's right edge is at -0.55 here and the area's left edge at -0.5. The next step brings
    // it to -0.45, so there is 0.05 to spare on either side and rounding cannot shift the result
    // by a step.
    EXPECT_TRUE(events.empty());
    steps(1);
    EXPECT_EQ(events, (Events{"Car:trigger:Area", "Area:trigger:Car"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, EventTiming,
                         ::testing::Values(Arrival{"ByRequests", true},
                                           Arrival{"ByVelocity", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Shape changes while overlapping rebuild the fixture but are not a new overlap.
enum class Reshape { Scale, Size, Offset };

class ReshapeWhileOverlapping : public PhysicsTest,
                                public ::testing::WithParamInterface<Reshape> {};

TEST_P(ReshapeWhileOverlapping, DoesNotFireAgain) {
    box("Car", {0.0f, 0.0f}, BodyType::Kinematic);
    GameObject* tree = box("Tree", {0.0f, 0.0f}, std::nullopt, true, {2.0f, 2.0f});
    steps(1);
    // Stops the test if the first overlap was not heard, since the count after the reshaping would
    // then prove nothing.
    ASSERT_EQ(events.size(), 2u);
    const Reshape how = GetParam();
    int k = 0;
    tree->addComponent<Driver>([tree, how, &k] {
        // f climbs from 1.05 to 1.45 and falls back to 1.0 at each tenth call, so the 20 steps
        // below hold two rounds of growing and one sharp shrink in each.
        const float f = 1.0f + 0.05f * static_cast<float>(++k % 10);
        switch (how) {
        case Reshape::Scale:
            tree->transform().setLocalScale({f, f, 1.0f});
            break;
        case Reshape::Size:
            // The width varies between 2.0 and 2.9 while the car is 1 wide at the same centre, so
            // the overlap is not broken by the new size.
            collider(tree)->setSize({2.0f * f, 2.0f});
            break;
        case Reshape::Offset:
            collider(tree)->setOffset({0.1f * f, 0.0f});
            break;
        }
    });
    steps(20);
    EXPECT_EQ(events.size(), 2u);
}

// No name generator is given, so the cases are numbered in this order: 0 is Scale, 1 is Size, 2 is
// Offset.
INSTANTIATE_TEST_SUITE_P(Physics, ReshapeWhileOverlapping,
                         ::testing::Values(Reshape::Scale, Reshape::Size, Reshape::Offset));

TEST_F(PhysicsTest, ScaledAreaIsMetWhereItsScaledOutlineReaches) {
    GameObject* car = box("Car", {2.0f, 0.0f}, BodyType::Kinematic);
    GameObject* area = box("Area", {0.0f, 0.0f}, std::nullopt, true, {1.0f, 1.0f});
    steps(2);
    EXPECT_TRUE(events.empty()); // a unit apart
    // The area's right edge moves from 0.5 to 2.0, past the car's left edge at 1.5. Neither object
    // moves, so the event depends on the collider taking up the new scale by the next step.
    area->transform().setLocalScale({4.0f, 1.0f, 1.0f});
    steps(1);
    EXPECT_EQ(count("Car:trigger:Area"), 1);
    (void)car;
}

// --- Switching trigger and solid --------------------------------------------------------

TEST_F(PhysicsTest, SwitchingTriggerAndSolidChangesTheEventOfALastingOverlap) {
    box("Car", {0.0f, 0.0f}, BodyType::Kinematic);
    GameObject* block = box("Block", {0.5f, 0.0f}, std::nullopt);
    steps(2);
    // The boxes stay half overlapped throughout. A change of kind that is still there at the next
    // step raises the events of the new kind, as if the overlap had just begun.
    collider(block)->setTrigger(true);
    steps(2);
    collider(block)->setTrigger(false);
    steps(2);
    collider(block)->setTrigger(true);
    collider(block)->setTrigger(false); // switched back within the step: nothing new
    steps(2);
    EXPECT_EQ(events, (Events{"Car:collision:Block", "Block:collision:Car", "Car:trigger:Block",
                              "Block:trigger:Car", "Car:collision:Block", "Block:collision:Car"}));
}

TEST_F(PhysicsTest, TrainMadeSolidByACrossingTriggerHitsTheWaitingCar) {
    GameObject* car = box("Car", {0.0f, 0.0f}, BodyType::Kinematic);
    // The train starts as a trigger. At 10 units a second it covers 0.2 a step, reaches the
    // enabler after about 12 steps and the car after about 25, so it is solid well before it gets
    // there.
    GameObject* train = box("Train", {-6.0f, 0.0f}, BodyType::Kinematic, true);
    box("Enabler", {-3.0f, 0.0f}, std::nullopt, true, {0.2f, 2.0f});
    // Runs while the trigger event is being delivered, so the collider changes in the middle of
    // handling. The enabler is itself a trigger, so this pair stays a trigger pair and is not
    // reported again.
    log(train)->react = [train](GameObject& other) {
        if (other.name() == "Enabler") {
            collider(train)->setTrigger(false);
        }
    };
    body(train)->setVelocity({10.0f, 0.0f});
    steps(40);
    // The car is expected before the train in the collision, though it is the train that moves.
    EXPECT_EQ(events, (Events{"Train:trigger:Enabler", "Enabler:trigger:Train",
                              "Car:collision:Train", "Train:collision:Car"}));
    (void)car;
}

// --- Events skip what earlier events removed --------------------------------------------

enum class React {
    Nothing,
    DestroyOther,
    DeactivateSelf,
    AreaDestroysB,
    AreaDeactivatesB,
    AreaDisablesBsCollider,
    AreaDestroysTheCar,
};

// `expected` is the complete log in order, so a surplus event fails a case just as a missing one
// does.
struct SkipCase {
    const char* name;
    React react; // the car reacts to each event, or area A to the car
    Events expected;
};

std::ostream& operator<<(std::ostream& os, const SkipCase& c) {
    return os << c.name;
}

class EventsSkip : public PhysicsTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(EventsSkip, WhatEarlierEventsDestroyedOrSwitchedOff) {
    const SkipCase& sc = GetParam();
    // Built in this order, the car meets A before B in the same step.
    GameObject* car = box("Car", {-3.0f, 0.0f}, BodyType::Kinematic);
    GameObject* a = box("A", {0.0f, 0.0f}, std::nullopt, true, {2.0f, 2.0f});
    GameObject* b = box("B", {0.5f, 0.0f}, std::nullopt, true, {2.0f, 2.0f});
    // The reactions are hooked up before anything overlaps. They run from inside the delivery of
    // an event, and so decide which of that step's remaining events are still heard.
    switch (sc.react) {
    case React::Nothing:
        break;
    case React::DestroyOther:
        // The car hears first, so A is gone before its own turn and "A:trigger:Car" is missing
        // from the log. The same happens with B.
        log(car)->react = [this](GameObject& other) { world().destroy(&other); };
        break;
    case React::DeactivateSelf:
        // Only the first entry remains: A is not told about a car that is no longer active, and
        // the car's pair with B is dropped as well.
        log(car)->react = [car](GameObject&) { car->setActive(false); };
        break;
    case React::AreaDestroysB:
        // A reacts after both sides of its own pair have been told, so that pair is complete and
        // only the pair with B is lost.
        log(a)->react = [this, b](GameObject&) { world().destroy(b); };
        break;
    case React::AreaDeactivatesB:
        log(a)->react = [b](GameObject&) { b->setActive(false); };
        break;
    case React::AreaDisablesBsCollider:
        log(a)->react = [b](GameObject&) { collider(b)->setEnabled(false); };
        break;
    case React::AreaDestroysTheCar:
        log(a)->react = [this, car](GameObject&) { world().destroy(car); };
        break;
    }
    // One jump from x = -3 to the origin. A spans -1 to 1 and B -0.5 to 1.5, so the car enters
    // both in one step, which the cases rely on.
    body(car)->MovePosition({0.0f, 0.0f});
    // The overlap comes in the first step; the other two would show an event that arrives late.
    steps(3);
    EXPECT_EQ(events, sc.expected);
}

const SkipCase kSkipCases[] = {
    {"NothingRemoved",
     React::Nothing,
     {"Car:trigger:A", "A:trigger:Car", "Car:trigger:B", "B:trigger:Car"}},
    {"CarDestroysWhatItEnters", React::DestroyOther, {"Car:trigger:A", "Car:trigger:B"}},
    {"CarDeactivatesItself", React::DeactivateSelf, {"Car:trigger:A"}},
    {"ADestroysB", React::AreaDestroysB, {"Car:trigger:A", "A:trigger:Car"}},
    {"ADeactivatesB", React::AreaDeactivatesB, {"Car:trigger:A", "A:trigger:Car"}},
    {"ADisablesBsCollider", React::AreaDisablesBsCollider, {"Car:trigger:A", "A:trigger:Car"}},
    {"ADestroysTheCar", React::AreaDestroysTheCar, {"Car:trigger:A", "A:trigger:Car"}},
};

INSTANTIATE_TEST_SUITE_P(Physics, EventsSkip, ::testing::ValuesIn(kSkipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ColliderDisabledByTheOtherSideStillLetsItsOwnObjectHear) {
    // The car switches a line's collider off on entering it; the line's own components
    // are told all the same (the start line fades out that way).
    GameObject* car = box("Car", {0.0f, 0.0f}, BodyType::Kinematic);
    GameObject* line = box("Line", {0.0f, 0.0f}, std::nullopt, true);
    // Unlike destroying or deactivating the other object, disabling its collider does not silence
    // the second half of the pair being delivered. In ADisablesBsCollider above, the pair with B
    // had not been started, so it was dropped whole.
    log(car)->react = [](GameObject& other) { collider(&other)->setEnabled(false); };
    steps(3);
    EXPECT_EQ(events, (Events{"Car:trigger:Line", "Line:trigger:Car"}));
    EXPECT_FALSE(collider(line)->enabled());
}

// --- Layers ------------------------------------------------------------------------------

struct LayerCase {
    const char* name;
    int carLayer;
    int trafficLayer;
    std::vector<std::pair<int, int>> apart; // layer pairs switched off in the matrix
    bool meet;
};

std::ostream& operator<<(std::ostream& os, const LayerCase& c) {
    return os << c.name;
}

class LayerMatrix : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, DecidesWhichPairsMeet) {
    const LayerCase& lc = GetParam();
    // The matrix belongs to the fixture's own PhysicsWorld, which is built anew for each test, so
    // pairs switched off here do not carry over to the next case.
    for (auto [x, y] : lc.apart) {
        physics.setLayerCollision(x, y, false);
    }
    box("Car", {0.0f, 0.0f}, BodyType::Kinematic)->setLayer(lc.carLayer);
    // Half a unit apart with boxes 1 wide, the two overlap from the start, so the layers alone
    // decide whether they meet.
    box("Traffic", {0.5f, 0.0f}, BodyType::Kinematic)->setLayer(lc.trafficLayer);
    steps(2);
    EXPECT_EQ(events.size(), lc.meet ? 2u : 0u);
    // Asked in both orders because the matrix has to be symmetric, whichever way round the pair
    // was set.
    EXPECT_EQ(physics.layersCollide(lc.carLayer, lc.trafficLayer), lc.meet);
    EXPECT_EQ(physics.layersCollide(lc.trafficLayer, lc.carLayer), lc.meet);
}

const int kCar = 8; // traffic, say
// DefaultAndTrafficApart switches off {8, 0} while the car is on 0 and the traffic on 8, so the
// order of a pair must not matter. In the last case layer 40 has no entry of its own: with 0 and 8
// apart it does not meet 8, just as layer 0 would not.
const LayerCase kLayerCases[] = {
    {"AllLayersMeetByDefault", 0, kCar, {}, true},
    {"DefaultAndTrafficApart", 0, kCar, {{kCar, 0}}, false},
    {"OtherPairsStillMeet", 0, 9, {{kCar, 0}}, true},
    {"ALayerApartFromItself", kCar, kCar, {{kCar, kCar}}, false},
    {"OutOfRangeLayerCountsAsDefault", 40, kCar, {{0, kCar}}, false},
};

INSTANTIATE_TEST_SUITE_P(Physics, LayerMatrix, ::testing::ValuesIn(kLayerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayerChangesTakeEffectAtTheNextStep) {
    physics.setLayerCollision(PhysicsLayers::kDefault, 9, false);
    GameObject* car = box("Car", {0.0f, 0.0f}, BodyType::Kinematic);
    GameObject* traffic = box("Traffic", {0.5f, 0.0f}, BodyType::Kinematic);
    traffic->setLayer(9);
    steps(2);
    EXPECT_TRUE(events.empty());
    traffic->setLayer(kCar); // now they meet: a first overlap
    steps(2);
    EXPECT_EQ(events, (Events{"Car:collision:Traffic", "Traffic:collision:Car"}));
    // The boxes do not move. The steps before the pair is switched on again let it part, so that
    // its return counts as a new overlap.
    physics.setLayerCollision(PhysicsLayers::kDefault, kCar, false);
    steps(2);
    physics.setLayerCollision(PhysicsLayers::kDefault, kCar, true);
    steps(2);
    EXPECT_EQ(events.size(), 4u); // apart, then meeting again
    (void)car;
}

} // namespace
} // namespace cs::test
