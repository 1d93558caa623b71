/*
 * Loads scenes and spawns templates, checking what is built, what survives and where it is placed.
 * SceneLoadTest registers two builder functions that count their runs, and listens to the loaded
 * signal to record the order of loads. Both scenes create a Keeper, so a load after the first
 * always meets one that already exists. A load request only takes effect in the next tick, whereas
 * engine.start builds its scene at once. The template test uses the plain fixture and compares the
 * two ways of placing a copy.
 */
#include "EngineFixture.h"

#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace cs::test {
namespace {

// An application-lifetime component under the keep-one rule.
class Keeper : public Component {
public:
    // Static, so it outlasts the engine of a single test. The fixture resets it before and after
    // each test, or the next one could find a pointer into a destroyed world.
    static inline Keeper* Instance = nullptr;
    int value = 0;

protected:
    void awake() override { keepSingleInstance(this, Instance); }
    void onDestroy() override { releaseSingleInstance(this, Instance); }
};

class SceneLoadTest : public EngineTest {
protected:
    void SetUp() override {
        Keeper::Instance = nullptr;
        engine.scenes().add(0, "Start", [this](Engine& e) {
            e.world().createObject("StartThing");
            e.world().createObject("Keeper")->addComponent<Keeper>();
            ++built0;
        });
        engine.scenes().add(1, "Game", [this](Engine& e) {
            e.world().createObject("GameThing");
            e.world().createObject("Keeper")->addComponent<Keeper>(); // a copy every load
            ++built1;
        });
        // Index and name are joined into one string, so loading scene 1 is recorded as "1Game".
        engine.scenes().loaded.connect([this](int index, const std::string& name) {
            loads.push_back(std::to_string(index) + name);
        });
    }
    void TearDown() override { Keeper::Instance = nullptr; }
    int built0 = 0;
    int built1 = 0;
    std::vector<std::string> loads;
};

TEST_F(SceneLoadTest, LoadTakesEffectNextFrameAndKeepsOnlySurvivors) {
    engine.start(0);
    ASSERT_NE(Keeper::Instance, nullptr);
    Keeper* first = Keeper::Instance;
    first->value = 42;
    EXPECT_NE(world().find("StartThing"), nullptr);

    engine.scenes().load("Game");
    EXPECT_NE(world().find("StartThing"), nullptr); // nothing happens until the next frame
    EXPECT_EQ(built1, 0);
    engine.tick();
    EXPECT_EQ(world().find("StartThing"), nullptr);
    EXPECT_NE(world().find("GameThing"), nullptr);
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
    EXPECT_EQ(loads, (std::vector<std::string>{"0Start", "1Game"}));

    // The first keeper survives with its state; the scene's copy removes itself.
    EXPECT_EQ(Keeper::Instance, first);
    EXPECT_EQ(first->value, 42);
    // Destroyed objects go at a frame's end, so another tick passes before the keepers are
    // counted.
    engine.tick();
    int keepers = 0;
    for (GameObject* r : world().roots()) {
        keepers += r->getComponent<Keeper>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(keepers, 1);

    // Reload the game scene: fresh scene objects, same keeper.
    ObjectRef oldThing(world().find("GameThing"));
    // Loading the active scene again must rebuild it. The reference taken beforehand proves that
    // the old object went, which a lookup by name could not show because the new one has the same
    // name.
    engine.scenes().load(1);
    engine.tick();
    EXPECT_FALSE(oldThing);
    EXPECT_NE(world().find("GameThing"), nullptr);
    EXPECT_EQ(Keeper::Instance, first);
    EXPECT_EQ(built1, 2);
}

TEST_F(SceneLoadTest, LatestRequestBeforeTheFrameWins) {
    engine.start(0);
    engine.scenes().load(1);
    // The second request replaces the first instead of queueing behind it: scene 1 is never built,
    // and scene 0 is built twice, once by start and once here.
    engine.scenes().load(0);
    engine.tick();
    EXPECT_EQ(engine.scenes().activeIndex(), 0);
    EXPECT_EQ(built1, 0);
    EXPECT_EQ(built0, 2);
}

TEST_F(EngineTest, TemplatesSpawnAtTheirWorldPlacementUnderAParent) {
    TemplateId piece = engine.templates().add("Piece", [](World& w) {
        GameObject* root = w.createObject("Piece");
        root->transform().setPosition({0, 1.82f, 0});
        GameObject* marker = w.createObject("Marker", root);
        marker->transform().setLocalPosition({1, 2, 0});
        return root;
    });
    EXPECT_EQ(engine.templates().find("Piece"), piece);
    EXPECT_FALSE(engine.templates().find("Nothing"));

    GameObject* container = world().createObject("Roads");
    container->transform().setPosition({5, 5, 0});
    // Given only a parent, the copy keeps the world position set by its builder. Under a container
    // at x = 5, world x 0 becomes local x -5, and the marker stays at world x 0 + 1 = 1.
    GameObject* copy = engine.templates().spawn(piece, container);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), container);
    EXPECT_NEAR(copy->transform().position().y, 1.82f, 1e-5); // authored world placement
    EXPECT_NEAR(copy->transform().localPosition().x, -5, 1e-5);
    EXPECT_NEAR(copy->findChild("Marker")->transform().position().x, 1, 1e-5);

    // This form places the root itself. Turning the marker's local (1, 2) by 90 degrees gives (-2,
    // 1), and adding (3, 4) puts it at (1, 5).
    GameObject* placed = engine.templates().spawn(piece, {3, 4, 0}, 90, nullptr);
    EXPECT_NEAR(placed->findChild("Marker")->transform().position().x, 3 - 2, 1e-5);
    EXPECT_NEAR(placed->findChild("Marker")->transform().position().y, 4 + 1, 1e-5);
    EXPECT_EQ(engine.templates().spawn(TemplateId{}), nullptr);
}

} // namespace
} // namespace cs::test
