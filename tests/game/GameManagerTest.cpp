#include "../platform/core/EngineFixture.h"

#include "content/GameScenes.h"
#include "game/GameManager.h"
#include "game/LevelGenerator.h"
#include "platform/services/Clock.h"
#include "platform/store/SqliteStore.h"
#include "road/GenerateRoad.h"
#include "road/LastDestinationControl.h"

namespace cs::test {
namespace {

class GameManagerTest : public EngineTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(store.open(":memory:", error)) << error;
        engine.services().store = &store;
        engine.services().clock = &clock;
        GameScenes::registerAll(engine);
    }
    void loadGame() {
        engine.scenes().load(GameScenes::kGame);
        engine.tick();
        engine.tick();
    }
    SqliteStore store;
    FixedClock clock{1700000000};
};

TEST_F(GameManagerTest, FirstStartDefaultsThenLaterStartsKeepWhatIsStored) {
    engine.start(GameScenes::kGame);
    // Applied when the scene is created, before anything starts.
    EXPECT_EQ(store.getInt("NormalCar0"), 1);
    EXPECT_EQ(store.getString("CarType"), "NormalCar");
    EXPECT_EQ(store.getInt("CarId"), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.getInt("VIPCar" + std::to_string(i)), 1) << i;
    }
    EXPECT_FALSE(store.hasKey("VIPCar3"));
    EXPECT_EQ(store.getString("sysString"), "1700000000");
    engine.tick();
    EXPECT_EQ(store.getInt("CurrentLevel"), 1); // the level was laid at scene start

    // A later start: the grant is not repeated, a chosen car stays, the first car is owned.
    store.setInt("NormalCar0", 0);
    store.setString("CarType", "VideoCar");
    store.setInt("VIPCar1", 0);
    clock.advance(3600);
    loadGame();
    EXPECT_EQ(store.getInt("NormalCar0"), 1);
    EXPECT_EQ(store.getString("CarType"), "VideoCar");
    EXPECT_EQ(store.getInt("VIPCar1"), 0);
    EXPECT_EQ(store.getString("sysString"), "1700000000");
}

TEST_F(GameManagerTest, WorkingObjectsAreNamedAndWired) {
    engine.start(GameScenes::kGame);
    engine.tick();
    for (const char* name :
         {"Level Generator", "Roads", "Man Spawner", "Last Destination", "Location Generator"}) {
        EXPECT_NE(world().find(name), nullptr) << name;
    }
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->LG);
    ASSERT_TRUE(gm->RG);
    EXPECT_EQ(gm->LG->GR.get(), gm->RG.get());
    EXPECT_EQ(gm->RG->LG.get(), gm->LG.get());
    EXPECT_EQ(gm->RG->LDC.get(), gm->LDC.get());
    EXPECT_EQ(world().find("Last Destination")->tag(), "LastDestination");
    EXPECT_GT(world().find("Roads")->childCount(), 6); // the level's pieces

    // A reload builds a fresh set.
    ObjectRef oldRoads(world().find("Roads"));
    loadGame();
    EXPECT_FALSE(oldRoads);
    EXPECT_NE(world().find("Roads"), nullptr);
}

} // namespace
} // namespace cs::test
