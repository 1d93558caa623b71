#include "EngineFixture.h"

#include "platform/core/Check.h"
#include "platform/core/Templates.h"

#include <functional>

// These tests need the checks on; a build without them (Release) has nothing to show here.
#if !defined(NDEBUG) || defined(CURBSIDE_CHECKS)

namespace cs::test {
namespace {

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
    EXPECT_DEATH(engine.templates().spawn(TemplateId{piece.id + 1}),
                 "no template with id 2 \\(1 registered\\)");
    EXPECT_DEATH(engine.templates().spawn(TemplateId{7}, {1, 2, 0}, 0.0f), "no template with id 7");
}

TEST_F(CheckDeathTest, DestroyingAnObjectOrComponentTwiceStops) {
    GameObject* parent = world().createObject("Parent");
    GameObject* child = world().createObject("Child", parent);
    auto* rec = child->addComponent<Recorder>(&journal, "r");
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
    world().destroy(child);
    world().destroy(rec);
    engine.tick();
    EXPECT_EQ(world().objectCount(), 0u);
}

// Runs one action from inside its update hook.
class Meddler : public Component {
public:
    std::function<void(Meddler&)> action;

protected:
    void update() override {
        if (action) {
            auto a = std::move(action);
            a(*this);
        }
    }
};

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

} // namespace
} // namespace cs::test

#endif
