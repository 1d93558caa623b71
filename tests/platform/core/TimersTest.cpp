/*
 * Schedules named calls on a component and checks their order, repetition, cancelling and end. The
 * calls follow scaled time, so the tests move the clock with runUntil and count what has fired.
 */
#include "EngineFixture.h"

namespace cs::test {
namespace {

class Owner : public Component {};

TEST_F(EngineTest, DelayedCallsRunOnScaledTimeInDueOrder) {
    auto* o = world().createObject("O")->addComponent<Owner>();
    std::vector<std::string> fired;
    o->invoke("late", 0.5, [&] { fired.push_back("late"); });
    // "early" and "same" are due at the same moment and must fire in the order they were added.
    o->invoke("early", 0.2, [&] { fired.push_back("early"); });
    o->invoke("same", 0.2, [&] { fired.push_back("same"); });
    EXPECT_TRUE(o->isInvoking("late"));
    EXPECT_FALSE(o->isInvoking("other"));
    runUntil(0.3);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "same"}));
    engine.time().setTimeScale(0);
    // Counted frames are needed here: with time paused, runUntil would never reach a later time
    // and would loop forever.
    frames(60);
    EXPECT_EQ(fired.size(), 2u); // paused time holds delayed calls
    engine.time().setTimeScale(1);
    runUntil(0.6);
    EXPECT_EQ(fired.back(), "late");
    EXPECT_FALSE(o->isInvoking());
}

TEST_F(EngineTest, CancelStopsCallsByNameOrAll) {
    auto* o = world().createObject("O")->addComponent<Owner>();
    int a = 0, b = 0, repeats = 0;
    o->invoke("A", 0.1, [&] { ++a; });
    o->invoke("B", 0.1, [&] { ++b; });
    // The last argument is the repeat interval. By 0.35 s the call has run at 0.1, 0.2 and 0.3 s,
    // hence three.
    o->invoke(
        "R", 0.1, [&] { ++repeats; }, 0.1);
    o->cancelInvoke("A");
    EXPECT_FALSE(o->isInvoking("A"));
    runUntil(0.35);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(repeats, 3);
    o->cancelInvoke();
    runUntil(1.0);
    EXPECT_EQ(repeats, 3);
}

TEST_F(EngineTest, DelayedCallsEndWithTheirObject) {
    GameObject* obj = world().createObject("O");
    auto* o = obj->addComponent<Owner>();
    int n = 0;
    o->invoke("X", 0.2, [&] { ++n; });
    obj->setActive(false); // deactivation alone keeps delayed calls
    world().destroy(obj);
    runUntil(0.5);
    EXPECT_EQ(n, 0);
}

} // namespace
} // namespace cs::test
