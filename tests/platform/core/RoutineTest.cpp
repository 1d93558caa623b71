/*
 * Runs coroutines on a Runner component and reads its log to see at which frame and time they
 * resumed. startRoutine runs a body up to its first wait; after that, ticks of the engine resume
 * it when the wait is over. The tests cover both clocks, nesting, the ways a routine is stopped,
 * and the reuse of coroutine frames.
 */
#include "EngineFixture.h"

#include "platform/core/Routine.h"

namespace cs::test {
namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    // Arguments are taken by value because a coroutine outlives the call that made it; a reference
    // could dangle after the first wait.
    Routine waitScaled(double s) {
        log.push_back("begin");
        co_await WaitSeconds{s};
        // Hundredths of a second, rounded to the nearest: 0.5 s is logged as 50 even if the summed
        // time falls slightly short.
        log.push_back("scaled@" +
                      std::to_string(static_cast<int>(engine().time().time() * 100 + 0.5)));
    }
    Routine waitReal(double s) {
        co_await WaitRealSeconds{s};
        log.push_back("real@" +
                      std::to_string(static_cast<int>(engine().time().unscaledTime() * 100 + 0.5)));
    }
    Routine frames() {
        const auto f0 = engine().time().frameCount();
        co_await NextFrame{};
        log.push_back("frame+" + std::to_string(engine().time().frameCount() - f0));
    }
    Routine child() {
        co_await WaitSeconds{0.1};
        log.push_back("child");
    }
    Routine parent() {
        co_await child();
        log.push_back("parent");
    }
    Routine loop() {
        // Has no end of its own, so it lasts until it is stopped from outside.
        for (;;) {
            co_await WaitSeconds{0.1};
            log.push_back("tick");
        }
    }
    Routine selfStopping() {
        co_await WaitSeconds{0.1};
        log.push_back("before");
        // The call returns into the running body, which carries on to its next wait and is not
        // resumed from there. Its frame must therefore outlive this call.
        gameObject().setActive(false); // stops this very routine
        log.push_back("after");
        co_await WaitSeconds{0.1};
        log.push_back("never");
    }
};

TEST_F(EngineTest, RoutinesRunToTheirFirstWaitAtOnce) {
    auto* r = world().createObject("R")->addComponent<Runner>();
    r->startRoutine(r->waitScaled(0.5));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
}

TEST_F(EngineTest, ScaledWaitsPauseWithTimeRealWaitsDoNot) {
    auto* r = world().createObject("R")->addComponent<Runner>();
    engine.time().setTimeScale(0);
    r->startRoutine(r->waitScaled(0.5));
    r->startRoutine(r->waitReal(0.5));
    // Scaled time already stands at 0, so this returns without a tick. Any later target would loop
    // forever at time scale 0.
    runUntil(0); // nothing scaled
    frames(60);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real@50"}));
    engine.time().setTimeScale(1);
    // The scaled wait is over on frame 30, at 0.50 s, and one frame is spare. Resuming on frame 31
    // would log 52.
    frames(31);
    EXPECT_EQ(r->log.back(), "scaled@50");
}

TEST_F(EngineTest, NextFrameAndNestedRoutines) {
    auto* r = world().createObject("R")->addComponent<Runner>();
    r->startRoutine(r->frames());
    r->startRoutine(r->parent());
    frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame+1"}));
    runUntil(0.12);
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame+1", "child", "parent"}));
}

TEST_F(EngineTest, RoutinesStopByHandleOnDeactivateAndOnDestroy) {
    GameObject* obj = world().createObject("R");
    auto* r = obj->addComponent<Runner>();
    RoutineHandle h = r->startRoutine(r->loop());
    // Fifteen frames hold the waits that end near 0.1 and 0.2 s, hence two entries.
    runUntil(0.25);
    EXPECT_EQ(r->log.size(), 2u);
    r->stopRoutine(h);
    EXPECT_FALSE(engine.routines().running(h));
    runUntil(0.5);
    EXPECT_EQ(r->log.size(), 2u);

    r->log.clear();
    r->startRoutine(r->loop());
    // Off and on again with no tick between, so the routine has to be stopped inside
    // setActive(false) itself.
    obj->setActive(false);
    obj->setActive(true); // reactivation does not bring it back
    runUntil(1.0);
    EXPECT_TRUE(r->log.empty());

    r->startRoutine(r->loop());
    world().destroy(obj);
    frames(1);
    EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(EngineTest, ARoutineThatDeactivatesItsObjectStopsCleanly) {
    auto* r = world().createObject("R")->addComponent<Runner>();
    r->startRoutine(r->selfStopping());
    runUntil(0.5);
    EXPECT_EQ(r->log, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(engine.routines().size(), 0u);
}

// A routine's frame comes from the kept blocks of its size and goes back when it ends, for
// the next routine to take: a routine started in play takes no allocation.
TEST_F(EngineTest, RoutineFramesAreKeptAndTakenAgain) {
    if (!RoutineFrames::pooled()) {
        GTEST_SKIP() << "a sanitizer build keeps frames on the heap, where it checks them";
    }
    auto* r = world().createObject("R")->addComponent<Runner>();
    r->startRoutine(r->frames()); // the lists are made with the first frame
    // Three frames, enough for the first routine to end and give its block back before the count
    // is taken.
    runUntil(0.05);
    const size_t waiting = RoutineFrames::waiting();
    r->startRoutine(r->parent());
    frames(1);
    EXPECT_EQ(RoutineFrames::waiting(), waiting - 2); // the parent and the child it waits on
    runUntil(0.2);
    EXPECT_EQ(r->log.back(), "parent");
    EXPECT_EQ(RoutineFrames::waiting(), waiting);

    void* a = RoutineFrames::take(200);
    // A block is given back with the size it was asked for, as that size decides which list it
    // belongs to.
    RoutineFrames::give(a, 200);
    EXPECT_EQ(RoutineFrames::take(150), a); // the same size of block
    RoutineFrames::give(a, 150);
    // One byte over the largest kept size, so the block must not join the lists: the count below
    // stays as it was.
    void* big = RoutineFrames::take(RoutineFrames::kLargest + 1);
    RoutineFrames::give(big, RoutineFrames::kLargest + 1);
    EXPECT_EQ(RoutineFrames::waiting(), waiting);
}

} // namespace
} // namespace cs::test
