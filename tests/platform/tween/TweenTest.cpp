/*
 * Checks the tween engine by making tweens, stepping the engine to chosen times and comparing the
 * driven value or transform with a figure worked out by hand. Most tests share the fixture's
 * engine, whose clock keeps running through a test, so probe times are absolute and must rise;
 * table-driven tests over loops and transform properties build a new engine per case so that each
 * starts from time zero. Setter callbacks write the results that the tests read back, while
 * completion counters, ids and the manager's counts show when a tween ends and what it leaves
 * behind.
 */
#include "../core/EngineFixture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenTable.h"

namespace cs::test {
namespace {

class TweenEngineTest : public EngineTest {
protected:
    TweenManager& tw() { return engine.tweens(); }
    // Runs until t and returns the probe value.
    float at(double t) {
        // Takes a point on the engine's clock, not a span: at(1.0) after at(0.25) runs only 0.75 s
        // more.
        runUntil(t);
        return value;
    }
    float value = 0.0f;
    // Tweens `value` from whatever it holds to `to`, so a second call in the same test carries on
    // from the first one's result. Both lambdas hold `this`, which ties the tween to the fixture's
    // lifetime.
    Tween valueTo(float to, double d) {
        return tw().value([this] { return value; }, [this](float v) { value = v; }, to, d);
    }
};

TEST_F(TweenEngineTest, ValueTweenFollowsItsEaseAfterItsDelay) {
    valueTo(10, 1.0).delay(0.5).ease(Ease::Linear);
    EXPECT_FLOAT_EQ(at(0.25), 0.0f);
    // At 1.0 the delay has used 0.5 s, leaving half of the 1 s run: 5 of 10. One frame of 1/60 s
    // moves the value by about 0.17, which the 0.2 tolerance covers.
    EXPECT_NEAR(at(1.0), 5.0f, 0.2f);
    EXPECT_FLOAT_EQ(at(1.6), 10.0f);
    // The end at 1.5 has passed, so the manager must have dropped the tween as well as landed its
    // value.
    EXPECT_EQ(tw().size(), 0u);
}

TEST_F(TweenEngineTest, DefaultEaseIsQuadraticOut) {
    valueTo(1, 1.0);
    // Quadratic-out is 1 - (1 - t)^2, which gives 1 - 0.25 = 0.75 at half time; a linear ease
    // would give 0.5.
    EXPECT_NEAR(at(0.5), 0.75f, 0.02f);
}

TEST_F(TweenEngineTest, LoopsRestartAndBackAndForth) {
    struct Case {
        LoopType type;
        int loops;
        double probe;
        float expected;
    };
    // Each pass lasts 1 s. Probe 1.25 is a quarter into the second pass: 0.25 when restarting,
    // 0.75 when going back. Two yoyo passes end at the start value, three at the target. With -1
    // loops the tween never runs out, and 5.25 falls in the sixth pass, a backward one, hence
    // 0.75.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.25, 0.25f}, {LoopType::Restart, 3, 3.5, 1.0f},
        {LoopType::Yoyo, 3, 1.25, 0.75f},    {LoopType::Yoyo, 2, 2.5, 0.0f},
        {LoopType::Yoyo, 3, 3.5, 1.0f},      {LoopType::Yoyo, -1, 5.25, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " probe " << c.probe);
        Engine fresh(makeConfig());
        float v = 0.0f;
        fresh.tweens()
            .value([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0)
            .ease(Ease::Linear)
            .loops(c.loops, c.type);
        // The small margin absorbs rounding in the summed frame times; without it a clock a hair
        // short of the probe would tick one frame too many.
        while (fresh.time().time() + 1e-9 < c.probe) {
            fresh.tick();
        }
        EXPECT_NEAR(v, c.expected, 0.02f);
    }
}

TEST_F(TweenEngineTest, CompletionCallbackRunsOnceAtTheEnd) {
    int done = 0;
    valueTo(3, 0.5).onComplete([&] { ++done; });
    runUntil(0.4);
    EXPECT_EQ(done, 0);
    runUntil(2.0);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenEngineTest, ZeroLengthTweenIsImmediateWithItsCallback) {
    GameObject* o = world().createObject("O");
    int done = 0;
    // A tween with neither length nor delay must have set its value and run its callback by the
    // end of this statement, with no tick in between.
    tw().scale(o, {0, 0, 0}, 0.0).onComplete([&] { ++done; });
    EXPECT_EQ(o->transform().localScale(), (Vec3{0, 0, 0})); // before any frame
    EXPECT_EQ(done, 1);
    // With a delay it waits like any other.
    tw().scale(o, {2, 2, 2}, 0.0).delay(0.1);
    EXPECT_EQ(o->transform().localScale(), (Vec3{0, 0, 0}));
    runUntil(0.12);
    EXPECT_EQ(o->transform().localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenEngineTest, KillPauseAndPlayById) {
    int done = 0;
    valueTo(10, 1.0).id("RBAnimation").ease(Ease::Linear).onComplete([&] { ++done; });
    EXPECT_TRUE(tw().isTweening("RBAnimation"));
    runUntil(0.5);
    // Half way through its 1 s run. If the pause failed, the tween would be finished by 1.5 and
    // the comparison with `mid` would show it.
    const float mid = value;
    EXPECT_EQ(tw().pauseById("RBAnimation"), 1);
    runUntil(1.5);
    EXPECT_FLOAT_EQ(value, mid);
    tw().playById("RBAnimation");
    // Adds 0.25 s to the 0.5 s already played, so the kill below meets a tween three quarters done
    // and still able to complete.
    runUntil(1.75);
    EXPECT_GT(value, mid);
    EXPECT_EQ(tw().killById("RBAnimation"), 1);
    const float killedAt = value;
    runUntil(3.0);
    EXPECT_FLOAT_EQ(value, killedAt);
    EXPECT_EQ(done, 0); // a kill does not complete
    EXPECT_FALSE(tw().isTweening("RBAnimation"));
    // The kill count covers live tweens only, so asking again for the same id finds none.
    EXPECT_EQ(tw().killById("RBAnimation"), 0);

    valueTo(-1, 5.0).id("NoThanksButtonFade");
    tw().killById("NoThanksButtonFade", true); // complete: jumps to the end
    EXPECT_FLOAT_EQ(value, -1.0f);
}

TEST_F(TweenEngineTest, TweenOfADestroyedTargetDiesQuietly) {
    GameObject* o = world().createObject("O");
    int done = 0;
    tw().position(o, {10, 0, 0}, 1.0).onComplete([&] { ++done; });
    tw().scale(o, {3, 3, 3}, 1.0).target(o);
    // Both tweens last 1 s, so they are still under way when their object goes. Running on to 2.0
    // passes their natural end, where a surviving tween would touch the destroyed object or count
    // a completion.
    runUntil(0.3);
    world().destroy(o);
    runUntil(2.0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tw().size(), 0u);
}

TEST_F(TweenEngineTest, EachTransformTweenDrivesItsOwnProperty) {
    // A child under a moved, turned parent, so world and local values differ.
    struct Case {
        const char* name;
        std::function<Tween(TweenManager&, GameObject*)> make;
        std::function<float(const Transform&)> read;
        float to;
    };
    // Each row pairs a tween with the one component it should move. The parent's 30 degrees make
    // the child's world rotation 40 while its local one is 10, so the two rotation rows share the
    // target 50 but pass through 45 and 30 at half time. Driving the wrong space would miss the
    // midpoint.
    const Case cases[] = {
        {"position",
         [](TweenManager& m, GameObject* o) {
             return m.position(o, {12, 3, 0}, 1.0);
         },
         [](const Transform& t) { return t.position().x; }, 12},
        {"localPosition",
         [](TweenManager& m, GameObject* o) {
             return m.localPosition(o, {2, 3, 0}, 1.0);
         },
         [](const Transform& t) { return t.localPosition().x; }, 2},
        {"localX", [](TweenManager& m, GameObject* o) { return m.localX(o, 4, 1.0); },
         [](const Transform& t) { return t.localPosition().x; }, 4},
        {"localY", [](TweenManager& m, GameObject* o) { return m.localY(o, 5, 1.0); },
         [](const Transform& t) { return t.localPosition().y; }, 5},
        {"scale",
         [](TweenManager& m, GameObject* o) {
             return m.scale(o, {2, 3, 1}, 1.0);
         },
         [](const Transform& t) { return t.localScale().y; }, 3},
        {"rotation", [](TweenManager& m, GameObject* o) { return m.rotation(o, 50, 1.0); },
         [](const Transform& t) { return t.rotation(); }, 50},
        {"localRotation",
         [](TweenManager& m, GameObject* o) { return m.localRotation(o, 50, 1.0); },
         [](const Transform& t) { return t.localRotation(); }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh(makeConfig());
        GameObject* parent = fresh.world().createObject("Parent");
        parent->transform().setPosition({10, 0, 0});
        parent->transform().setLocalRotation(30);
        GameObject* o = fresh.world().createObject("O", parent);
        o->transform().setLocalPosition({1, 1, 0});
        o->transform().setLocalRotation(10);
        const Transform& t = o->transform();
        const Vec3 localBefore = t.localPosition();
        // Read before the tween is made, since the expected midpoint is worked out from this
        // start.
        const float from = c.read(t);
        c.make(fresh.tweens(), o).ease(Ease::Linear);
        while (fresh.time().time() + 1e-9 < 0.5) {
            fresh.tick();
        }
        EXPECT_NEAR(c.read(t), (from + c.to) / 2, 1e-3f);
        while (fresh.time().time() + 1e-9 < 1.1) {
            fresh.tick();
        }
        EXPECT_NEAR(c.read(t), c.to, 1e-4f);
        // A single-axis tween must leave the other axis as it was, which reading the driven
        // component alone would not show.
        if (std::string_view(c.name) == "localX") {
            EXPECT_FLOAT_EQ(t.localPosition().y, localBefore.y);
        } else if (std::string_view(c.name) == "localY") {
            EXPECT_FLOAT_EQ(t.localPosition().x, localBefore.x);
        }
    }
}

TEST_F(TweenEngineTest, SequenceRunsStepsInOrderAndBackAndForth) {
    // The pulse of a reward button: wait, grow with back-out, shrink back; for ever,
    // every other repetition backwards.
    GameObject* b = world().createObject("Button");
    std::vector<std::string> calls;
    // One pass lasts 2 s: wait to 1.5, grow to 1.75, callback, shrink to 2.0. Backward passes
    // mirror this, so the second one grows from 2.0 to 2.25, shrinks until 2.5 and then waits
    // until 4.0.
    tw().sequence()
        .appendInterval(1.5)
        .append(tw().scale(b, {1.05f, 1.05f, 1}, 0.25).ease(Ease::OutBack))
        .appendCallback([&] { calls.push_back("grown"); })
        .append(tw().scale(b, {1, 1, 1}, 0.25))
        .loops(-1, LoopType::Yoyo)
        .id("RVBAnimation");
    runUntil(1.4);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);
    // The extra frame makes sure the step that crosses 1.75, and with it the callback, has run.
    runUntil(1.75 + 1.0 / 60);
    EXPECT_GT(b->transform().localScale().x, 1.03f);
    EXPECT_EQ(calls, (std::vector<std::string>{"grown"}));
    runUntil(2.0 + 2.0 / 60);
    EXPECT_NEAR(b->transform().localScale().x, 1.0f, 0.01f);
    // Second repetition plays backwards: the grow step comes back after the shrink.
    runUntil(2.0 + 0.3);
    EXPECT_GT(b->transform().localScale().x, 1.02f);
    // The third pass starts at 4.0 and waits until 5.5, so 5.4 must show the resting scale.
    runUntil(4.0 + 1.4); // third repetition, forwards again, still in its opening wait
    EXPECT_NEAR(b->transform().localScale().x, 1.0f, 0.01f);
    tw().killById("RVBAnimation");
    EXPECT_FALSE(tw().isTweening("RVBAnimation"));
}

TEST_F(TweenEngineTest, SequenceRestartLoopsAndCompletesAfterItsCount) {
    GameObject* o = world().createObject("O");
    int done = 0;
    tw().sequence()
        .append(tw().localX(o, 1, 0.2).ease(Ease::Linear))
        .append(tw().localX(o, 0, 0.2).ease(Ease::Linear))
        .loops(4, LoopType::Restart)
        .id("playLockAnimationSeq")
        .onComplete([&] { ++done; });
    // A pass is 0.4 s, so the third starts at 0.8 and its first step peaks at 1.0. One frame off
    // the peak changes x by about 0.083, inside the 0.1 tolerance.
    runUntil(0.2 + 0.4 * 2);
    EXPECT_NEAR(o->transform().localPosition().x, 1.0f, 0.1f); // mid third repetition
    runUntil(2.0);
    // Four passes end at 1.6. The callback belongs to the whole sequence, so it counts one
    // completion and not one per pass.
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(o->transform().localPosition().x, 0.0f, 1e-5f);
}

TEST_F(TweenEngineTest, ZeroLengthStepsInASequenceStillLand) {
    GameObject* o = world().createObject("O");
    tw().sequence().append(tw().localX(o, 5, 0.0)).append(tw().localY(o, 7, 0.0)).play();
    // No frame has run: both steps must land within the statement, the second without undoing the
    // first.
    EXPECT_EQ(o->transform().localPosition(), (Vec3{5, 7, 0}));
}

TEST_F(TweenEngineTest, UnscaledTweensMoveWhilePaused) {
    valueTo(1, 0.5).unscaled().ease(Ease::Linear);
    engine.time().setTimeScale(0);
    // Counts frames because scaled time stands still at scale 0; 40 frames of 1/60 s are about
    // 0.67 s, enough for the 0.5 s tween.
    frames(40);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenEngineTest, ParameterTableMovesWithExponentialOutByDefault) {
    GameObject* o = world().createObject("O");
    o->transform().setPosition({1, 2, 3});
    TweenTable::moveTo(tw(), o, TweenTable().set("x", 11.0).set("time", 1.0));
    runUntil(0.5);
    // Exponential-out is at 1 - 2^-5 of the way at half time.
    EXPECT_NEAR(o->transform().position().x, 1 + 10 * (1 - 1.0 / 32), 0.15f);
    // Only "x" was given, so y must keep its starting value.
    EXPECT_FLOAT_EQ(o->transform().position().y, 2.0f);
    runUntil(1.1);
    EXPECT_FLOAT_EQ(o->transform().position().x, 11.0f);

    TweenTable::moveTo(tw(), o,
                       TweenTable()
                           .set("position", Vec3{0, 0, 0})
                           .set("time", 1.0)
                           .set("delay", 0.5)
                           .set("easetype", std::string("linear")));
    // The second move is made at 1.1 and waits 0.5 s, so 2.1 is half way from 11 to 0 on the
    // linear ease: 5.5.
    runUntil(1.1 + 1.0);
    EXPECT_NEAR(o->transform().position().x, 5.5f, 0.2f);
}

// Makes a delayed call (a tween of no length with a delay) and a fade from one frame hook, on
// the frame it is told to.
class TweenMaker : public Component {
public:
    enum class Hook { Fixed, Update, Late };
    Hook hook = Hook::Update;
    // The earliest frame to act on; a hook that first runs later than this still makes the tweens.
    uint64_t onFrame = 0;
    // Negative means "not yet". `madeAt` is also the guard that keeps the tweens from being made
    // twice.
    double madeAt = -1.0, calledAt = -1.0, fadedAt = -1.0;
    float faded = 0.0f;

protected:
    void fixedUpdate() override { maybeMake(Hook::Fixed); }
    void update() override { maybeMake(Hook::Update); }
    void lateUpdate() override { maybeMake(Hook::Late); }

private:
    void maybeMake(Hook h) {
        Engine& e = engine();
        if (h != hook || e.time().frameCount() < onFrame || madeAt >= 0.0) {
            return;
        }
        madeAt = e.time().time();
        // The callbacks write through `this`, so the component has to outlive both tweens; the
        // test destroys it only after they have ended. At 1/60 s a frame, 0.35 s is 21 frames and
        // 0.25 s is 15, so both ends fall on a frame and can be checked closely.
        e.tweens().number(0, 0, 0.0, [](float) {}).delay(0.35).onComplete([this] {
            calledAt = engine().time().time();
        });
        e.tweens()
            .value([this] { return faded; }, [this](float v) { faded = v; }, 1.0f, 0.25)
            .ease(Ease::Linear)
            .onComplete([this] { fadedAt = engine().time().time(); });
    }
};

// A tween's time starts when it is made, whichever hook of the frame makes it: a 0.35 s
// delay ends 0.35 s later, not a frame sooner, and a 0.25 s fade is not ahead by a frame.
TEST_F(TweenEngineTest, DelaysAndFadesCountFromTheMomentTheyAreMade) {
    const TweenMaker::Hook hooks[] = {TweenMaker::Hook::Fixed, TweenMaker::Hook::Update,
                                      TweenMaker::Hook::Late};
    for (const TweenMaker::Hook hook : hooks) {
        SCOPED_TRACE(static_cast<int>(hook));
        auto* maker = world().createObject("Maker")->addComponent<TweenMaker>();
        maker->hook = hook;
        maker->onFrame = engine.time().frameCount() + 3;
        frames(3);
        // Stops here if the hook never fired, as the differences below would otherwise be taken
        // from -1.
        ASSERT_GE(maker->madeAt, 0.0);
        frames(1);
        // One frame is 1/60 s of a 0.25 s fade, or 1/15 of the way. A fade that also counted the
        // frame it was made in would show 2/15.
        EXPECT_NEAR(maker->faded, 1.0f / 15.0f, 1e-4f) << "one frame into the fade";
        runUntil(maker->madeAt + 0.5);
        EXPECT_NEAR(maker->calledAt - maker->madeAt, 0.35, 1e-9);
        EXPECT_NEAR(maker->fadedAt - maker->madeAt, 0.25, 1e-9);
        world().destroy(&maker->gameObject());
        frames(1);
    }
}

// A finished tween's state is kept and used again by the next one, made new: none of the
// last tween's delay, loops, id, ease or callback carries over, and a steady run of tweens
// makes no new states.
TEST_F(TweenEngineTest, FinishedTweensStatesAreUsedAgainAsNew) {
    int done = 0;
    valueTo(4, 0.5)
        .delay(0.25)
        .loops(2, LoopType::Yoyo)
        .id("first")
        .ease(Ease::Linear)
        .onComplete([&done] { ++done; });
    // The delay of 0.25 and two passes of 0.5 end at 1.25; an even number of yoyo passes brings
    // the value back to 0.
    runUntil(1.5);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(value, 0.0f);
    const size_t kept = tw().keptStates();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        value = 0.0f;
        const double start = engine.time().time();
        valueTo(1, 1.0);
        // The reused state must not still answer to the earlier tween's id.
        EXPECT_FALSE(tw().isTweening("first"));
        // A live tween takes one state out of the kept ones, and the check at the end of the round
        // expects it back.
        EXPECT_EQ(tw().keptStates(), kept - 1);
        runUntil(start + 0.5);
        // No delay, one pass, the default ease: three quarters of the way at half time.
        EXPECT_NEAR(value, 0.75f, 0.02f);
        runUntil(start + 1.1);
        EXPECT_FLOAT_EQ(value, 1.0f);
        EXPECT_EQ(tw().size(), 0u);
        EXPECT_EQ(tw().keptStates(), kept);
    }
    // A sequence gives back its steps' states too.
    tw().sequence().append(valueTo(2, 0.1)).appendInterval(0.1).append(valueTo(3, 0.1));
    // One sequence, two value tweens and one interval account for the four states taken.
    EXPECT_EQ(tw().keptStates(), kept - 4);
    runUntil(engine.time().time() + 0.5);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(tw().keptStates(), kept);
    // Still 1 after all the reuse: the first tween's callback did not run again for any later
    // tween.
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace cs::test
