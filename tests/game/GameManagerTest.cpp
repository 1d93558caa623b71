#include "../platform/core/EngineFixture.h"

#include "content/GameScenes.h"
#include "driving/Cam.h"
#include "driving/ManSpawner.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "game/LevelGenerator.h"
#include "hud/AudioManager.h"
#include "hud/GameCanvasControl.h"
#include "menus/GarageControl.h"
#include "platform/render/Drawable.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Clock.h"
#include "platform/store/SqliteStore.h"
#include "road/GenerateRoad.h"
#include "road/LastDestinationControl.h"
#include "road/LocationGenerator.h"

#include <cmath>
#include <set>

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
    // Loads the game scene again over the same store. It runs two frames where the tests run one
    // after engine.start(), so the new scene is in place when it returns.
    void loadGame() {
        engine.scenes().load(GameScenes::kGame);
        engine.tick();
        engine.tick();
    }
    SqliteStore store;
    FixedClock clock{1700000000};
};

// Separates what is written once from what is put right at each start. The checks before the first
// tick matter: the defaults must be there when the scene has been created, while CurrentLevel is
// read after a frame has run.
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
    // Moves the clock to 1700003600, so a sysString written again on the second start would differ
    // from the first.
    clock.advance(3600);
    loadGame();
    // The first car is set back to owned on the reload, unlike VIPCar1 below, which keeps its 0
    // because the grant is made once.
    EXPECT_EQ(store.getInt("NormalCar0"), 1);
    EXPECT_EQ(store.getString("CarType"), "VideoCar");
    EXPECT_EQ(store.getInt("VIPCar1"), 0);
    EXPECT_EQ(store.getString("sysString"), "1700000000");
}

// The camera has its background map: drawn at -10 under the road (made before it), moved up
// or down by up to 10 units at each scene start so each level shows another stretch, and
// laid on under the camera wherever it goes.
TEST_F(GameManagerTest, TheBackgroundMapLiesUnderTheRoadShiftedAnewEachLevel) {
    engine.start(GameScenes::kGame);
    engine.tick();
    std::set<float> shifts;
    for (int level = 0; level < 8; ++level) {
        if (level > 0) {
            loadGame();
        }
        SCOPED_TRACE(level);
        Cam* cam = GameManager::Instance->MC.get();
        ASSERT_NE(cam, nullptr);
        GameObject* map = cam->map.get();
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(map->activeInHierarchy());
        const auto* picture = map->getComponent<SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->sortingOrder, -10);
        EXPECT_EQ(picture->sprite, Sprite("scenery/background-map"));
        for (const GameObject* copy : map->children()) {
            EXPECT_EQ(copy->getComponent<SpriteRenderer>()->sortingOrder, -10);
        }
        int under = 0;
        world().forEachActiveComponent([&](Component& c) {
            const auto* d = dynamic_cast<const Drawable*>(&c);
            if (d != nullptr && d->sortingOrder == -10 && d->gameObject().name() != map->name() &&
                d->gameObject().parent() != map) {
                ++under;
                EXPECT_LT(picture->serial(), d->serial()) << d->gameObject().name();
            }
        });
        EXPECT_GT(under, 0) << "the road draws at -10 too";
        const float shift = map->transform().position().y - cam->transform().position().y;
        EXPECT_LE(std::abs(shift), Cam::kMapShift);
        shifts.insert(shift);
        // Far along the road the camera still stands over the map's middle tile. Once it has
        // taken its offset at the start line the camera no longer frames the car, so it
        // stays where the test puts it.
        cam->StartFollowCamera();
        cam->followCamera = false;
        const Vec3 start = cam->transform().position();
        cam->transform().setPosition(start + Vec3{3.0f, 250.0f, 0.0f});
        engine.tick();
        const Vec3 tile = map->transform().position();
        EXPECT_LE(std::abs(tile.y - cam->transform().position().y), 20.0f);
        EXPECT_LE(std::abs(tile.x - cam->transform().position().x), 8.0f);
        EXPECT_NEAR(std::remainder(tile.y - (start.y + shift), 40.0f), 0.0f, 1e-2f)
            << "a whole number of tiles from where the level put it";
        cam->transform().setPosition(start);
    }
    EXPECT_GE(shifts.size(), 7u) << "another stretch each level";
}

TEST_F(GameManagerTest, WorkingObjectsAreNamedAndWired) {
    engine.start(GameScenes::kGame);
    engine.tick();
    for (const char* name :
         {"Level Generator", "Roads", "Man Spawner", "Last Destination", "Location Generator"}) {
        EXPECT_NE(world().find(name), nullptr) << name;
    }
    // Everything below is reached through this static instance, which the scene sets when it
    // starts.
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->LG);
    ASSERT_TRUE(gm->RG);
    // The links are compared by address: both ends must point at the very objects the manager
    // holds, not at others of the same type.
    EXPECT_EQ(gm->LG->GR.get(), gm->RG.get());
    EXPECT_EQ(gm->RG->LG.get(), gm->LG.get());
    EXPECT_EQ(gm->RG->LDC.get(), gm->LDC.get());
    EXPECT_EQ(world().find("Last Destination")->tag(), "LastDestination");
    ASSERT_TRUE(gm->Car);
    EXPECT_EQ(gm->Car->gameObject().name(), "Car");
    EXPECT_EQ(gm->Car->gameObject().tag(), "Car");
    EXPECT_EQ(gm->Car->Roads.get(), &gm->RG->gameObject());
    EXPECT_EQ(gm->GCC->Car.get(), gm->Car.get());
    EXPECT_EQ(gm->RG->Car.get(), gm->Car.get());
    EXPECT_EQ(gm->RG->GCC.get(), gm->GCC.get());
    EXPECT_EQ(gm->RG->MS.get(), gm->MS.get());
    EXPECT_EQ(gm->RG->LoGe.get(), gm->LoGe.get());
    EXPECT_EQ(gm->MS->Car.get(), gm->Car.get());
    EXPECT_EQ(gm->MS->GCC.get(), gm->GCC.get());
    EXPECT_EQ(gm->MS->LDC.get(), gm->LDC.get());
    EXPECT_EQ(gm->MC->Car.get(), gm->Car.get());
    EXPECT_EQ(gm->LDC->Car.get(), gm->Car.get());
    EXPECT_EQ(gm->AM->Car.get(), gm->Car.get());
    EXPECT_FLOAT_EQ(gm->GaC->transform().localScale().x, 1.25f);
    for (GameObject* o : {&gm->Car->gameObject(), &gm->RG->gameObject(), &gm->LDC->gameObject()}) {
        EXPECT_EQ(o->parent(), nullptr) << o->name();
    }
    // A fresh store plays level 1, which lists six road pieces, so more than six children means
    // the builder added pieces of its own.
    EXPECT_GT(world().find("Roads")->childCount(), 6); // the level's pieces

    // A reload builds a fresh set.
    ObjectRef oldRoads(world().find("Roads"));
    loadGame();
    // The reference turns false once its object is gone, which proves that the old road was
    // destroyed and not taken over by the new scene.
    EXPECT_FALSE(oldRoads);
    EXPECT_NE(world().find("Roads"), nullptr);
}

} // namespace
} // namespace cs::test
