/*
 * Drives the template registry and the world into misuse and compares the outcome with what the
 * build's check mode promises. The preprocessor picks one of two suites: with checks on,
 * EXPECT_DEATH matches the message of the stopped program; with checks off, stderr is captured and
 * the fallback result is compared. Some calls are wrong only while the world walks its lists, so
 * Meddler carries a function that its update hook runs in the middle of engine.tick(). Legal
 * neighbours of the misuses, such as spawning the null template, are covered too.
 */
#include "EngineFixture.h"

#include "platform/core/Check.h"
#include "platform/core/Templates.h"

#include <functional>

namespace cs::test {
namespace {

// Runs one action from inside its update hook.
class Meddler : public Component {
public:
    std::function<void(Meddler&)> action;

protected:
    void update() override {
        if (action) {
            // The callable is moved to a local before it runs, so assigning a new action from
            // inside it cannot destroy the function that is executing.
            auto a = std::move(action);
            a(*this);
        }
    }
};

// With the checks on (debug and test builds) a failed check stops the program; without
// them (Release) it is logged and the caller's fallback is taken.
#if !defined(NDEBUG) || defined(CURBSIDE_CHECKS)

// The engine may run helper threads: each death test starts a fresh copy of the binary.
class CheckDeathTest : public EngineTest {
protected:
    CheckDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CheckDeathTest, ATemplateIdThatWasNeverRegisteredStops) {
    const TemplateId piece =
        engine.templates().add("Piece", [](World& w) { return w.createObject("Piece"); });
    EXPECT_NE(engine.templates().spawn(piece), nullptr);
    EXPECT_EQ(engine.templates().spawn(TemplateId{}), nullptr); // the null template is fine
    // EXPECT_DEATH reads the text as a regular expression, hence the escaped parentheses. With one
    // template registered, the expected id 2 also pins piece.id at 1.
    EXPECT_DEATH(engine.templates().spawn(TemplateId{piece.id + 1}),
                 "no template with id 2 \\(1 registered\\)");
    EXPECT_DEATH(engine.templates().spawn(TemplateId{7}, {1, 2, 0}, 0.0f), "no template with id 7");
}

TEST_F(CheckDeathTest, DestroyingAnObjectOrComponentTwiceStops) {
    GameObject* parent = world().createObject("Parent");
    GameObject* child = world().createObject("Child", parent);
    auto* rec = child->addComponent<Recorder>(&journal, "r");
    // The statement runs in a child process, so these destroys do not happen in this one, and
    // parent, child and rec are still alive for the steps below. The second call passes a delay to
    // show that a delayed destroy counts as well.
    EXPECT_DEATH(
        {
            world().destroy(parent);
            world().destroy(parent, 1.0);
        },
        "\"Parent\" is destroyed twice");
    EXPECT_DEATH(
        {
            world().destroy(rec);
            world().destroy(rec);
        },
        "a component of \"Child\" is destroyed twice");

    // Going with the parent is not a second destroy.
    world().destroy(parent);
    // The parent's destroy has already marked the child and its component, yet naming them again
    // must pass the check.
    world().destroy(child);
    world().destroy(rec);
    engine.tick();
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(CheckDeathTest, FramePassesInsideAWalkOverTheWorldsListsStop) {
    struct Case {
        const char* message;
        std::function<void(Meddler&)> action;
    };
    const Case cases[] = {
        {"World::flushDestroyed called while the world walks its lists",
         [](Meddler& m) { m.world().flushDestroyed(m.engine().time().time()); }},
        {"World::runStarts called while the world walks its lists",
         [](Meddler& m) { m.world().runStarts(); }},
        {"World::runUpdate called while the world walks its lists",
         [](Meddler& m) { m.world().runUpdate(); }},
        {"World::destroyImmediate called while the world walks its lists",
         [](Meddler& m) { m.world().destroyImmediate(&m.gameObject()); }},
        {"World::destroyNonPersistent called while the world walks its lists",
         [](Meddler& m) { m.world().destroyNonPersistent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Meddler* m = world().createObject("Meddler")->addComponent<Meddler>();
        engine.tick();
        // The action is set inside the death statement, so only the child process runs it. In this
        // process the Meddler stays idle, which lets later cases and the reader below tick the
        // same world.
        EXPECT_DEATH(
            {
                m->action = c.action;
                engine.tick();
            },
            c.message);
    }
    // Delivering to every component from a hook only reads the lists: allowed.
    Meddler* reader = world().createObject("Reader")->addComponent<Meddler>();
    int seen = 0;
    reader->action = [&seen](Meddler& m) {
        m.world().forEachActiveComponent([&seen](Component&) { ++seen; });
    };
    engine.tick();
    EXPECT_GT(seen, 0);
}

#else

using CheckFallbackTest = EngineTest;

TEST_F(CheckFallbackTest, AnUnknownTemplateSpawnsNothing) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.templates().spawn(TemplateId{7}), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no template with id 7"),
              std::string::npos);
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(CheckFallbackTest, ASecondDestroyIsIgnored) {
    GameObject* o = world().createObject("Twice");
    auto* rec = o->addComponent<Recorder>(&journal, "r");
    engine.tick();
    // Dropping awake, enable and start leaves just the teardown in the journal: four destroy calls
    // on one object and its component must still give one disable and one destroy.
    journal.clear();
    testing::internal::CaptureStderr();
    world().destroy(rec);
    world().destroy(rec);
    world().destroy(o);
    world().destroy(o);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"Twice\" is destroyed twice"),
              std::string::npos);
    engine.tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:disable", "r:destroy"}));
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(CheckFallbackTest, AFlushFromInsideAnUpdateWaitsForTheFramesOwn) {
    Meddler* m = world().createObject("Meddler")->addComponent<Meddler>();
    GameObject* doomed = world().createObject("Doomed");
    ObjectRef ref(doomed);
    engine.tick();
    // Starts as true so that the test fails if the action never runs; the refused flush must leave
    // ref valid and turn this false.
    bool goneInsideUpdate = true;
    m->action = [&](Meddler& self) {
        self.world().destroy(doomed);
        self.world().flushDestroyed(self.engine().time().time());
        goneInsideUpdate = !ref;
    };
    testing::internal::CaptureStderr();
    engine.tick();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("World::flushDestroyed called while"),
              std::string::npos);
    EXPECT_FALSE(goneInsideUpdate);
    EXPECT_FALSE(ref); // the end of the frame flushed it
}

#endif

} // namespace
} // namespace cs::test
