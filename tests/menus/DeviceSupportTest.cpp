/*
 * Checks what one DeviceSupport does over a run: it fits the camera and the order panel to the
 * screen's shape, shows a timed gift and shuffles the praise texts. The gift depends on a time
 * stamp kept as text in the store and on the fixture's clock, so those tests set both before the
 * scene starts and put a gift panel in place before the first tick. The instance outlives scene
 * reloads, which lets the tests tell work done once a run from work done for each scene.
 */
#include "../game/GameSceneFixture.h"

#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "hud/GameCanvasControl.h"
#include "menus/DeviceSupport.h"
#include "platform/render/Camera2D.h"
#include "platform/ui/RectTransform.h"

namespace cs::test {
namespace {

class DeviceSupportTest : public GameSceneTest {
protected:
    // Looks the camera up on every call, because a reload brings in a new scene and an old pointer
    // could be stale.
    float cameraSize() {
        return world().findWithTag("MainCamera")->getComponent<Camera2D>()->orthographicSize;
    }
};

// At a width of 1080 the view stays at 8 up to a height of 1920 and then grows in proportion: 8 *
// 2340 / 1920 = 9.75 and 8 * 2052 / 1920 = 8.55. On the tall screens the panel also drops by 50,
// from 300 to 250.
TEST_F(DeviceSupportTest, TallScreensWidenTheViewAndLowerTheOrderPanel) {
    struct Case {
        int height;
        float size;
        bool tall;
    };
    for (const Case c : {Case{1440, 8.0f, false}, Case{1920, 8.0f, false}, Case{2340, 9.75f, true},
                         Case{2052, 8.55f, true}}) {
        // The size is set before the scene starts or reloads, so that the scene comes up on the
        // new screen.
        screen.resize(1080, c.height);
        if (DeviceSupport::Instance == nullptr) {
            startGame();
        } else {
            reloadGame();
        }
        // The order panel comes with the play screen; one is enough to see it move.
        GameObject* panel = world().createObject("Order Panel");
        // Each round gets a fresh panel at 300, so the drop of one tall screen does not add to the
        // next.
        panel->addComponent<RectTransform>()->anchoredPosition = {0.0f, 300.0f};
        DeviceSupport& device = *DeviceSupport::Instance;
        GameCanvasControl& hud = *GameManager::Instance->GCC.get();
        hud.PickUpPanel = panel;
        // The panel did not exist when the scene started, so the setup is run again by hand once
        // the HUD points to it.
        device.setUpDeviceSupport();
        SCOPED_TRACE(c.height);
        EXPECT_NEAR(cameraSize(), c.size, 1e-3f);
        EXPECT_EQ(device.longDevice, c.tall);
        EXPECT_FLOAT_EQ(panel->getComponent<RectTransform>()->anchoredPosition.y,
                        c.tall ? 250.0f : 300.0f);
    }
}

// The wait is 17 * 3600 + 59 * 60 = 64740 seconds against the 64800 of eighteen hours. A refused
// gift must also leave the old stamp alone; renewing it would push the gift back at each early
// start.
TEST_F(DeviceSupportTest, TheGiftComesEighteenHoursAfterTheLastOne) {
    // The last gift at 10:00; a start at 03:59 the next day is a minute short.
    const int64_t tenOClock = 1767261600;
    store.setString(ProgressKeys::SysString, DeviceSupport::encodeStamp(tenOClock));
    clock.set(tenOClock + 17 * 3600 + 59 * 60);
    engine.start(GameScenes::kGame);
    GameObject* gift = world().createObject("Gift Panel");
    gift->setActive(false);
    GameManager::Instance->VIPGiftPanel = gift;
    engine.tick();
    EXPECT_FALSE(gift->activeSelf());
    EXPECT_EQ(store.getString(ProgressKeys::SysString), DeviceSupport::encodeStamp(tenOClock));
    // The span is in hours with a fraction, here about 17.983, and is not rounded to whole hours.
    EXPECT_NEAR(DeviceSupport::Instance->CalculateTimeSpan(), 17.0 + 59.0 / 60.0, 1e-9);
}

// Exactly eighteen hours is enough, so the limit is inclusive. Showing the gift also moves the
// stored stamp to the present time, from which the next wait is counted.
TEST_F(DeviceSupportTest, AStartAtFourTheNextMorningShowsTheGift) {
    const int64_t tenOClock = 1767261600;
    store.setString(ProgressKeys::SysString, DeviceSupport::encodeStamp(tenOClock));
    clock.set(tenOClock + 18 * 3600);
    // The gift panel belongs to the scene; give the coordinator one before the device runs.
    engine.start(GameScenes::kGame);
    GameObject* gift = world().createObject("Gift Panel");
    gift->setActive(false);
    GameManager::Instance->VIPGiftPanel = gift;
    engine.tick();
    EXPECT_TRUE(gift->activeSelf());
    EXPECT_EQ(store.getString(ProgressKeys::SysString),
              DeviceSupport::encodeStamp(tenOClock + 18 * 3600));

    // Once a run: a reload a day later shows nothing.
    gift->setActive(false);
    clock.advance(24 * 3600);
    reloadGame();
    // The stamp is the evidence here: a second gift would have moved it on by another 24 hours.
    EXPECT_EQ(store.getString(ProgressKeys::SysString),
              DeviceSupport::encodeStamp(tenOClock + 18 * 3600));
}

TEST_F(DeviceSupportTest, PraiseIsShuffledOnceARunAndSurvivesReloads) {
    startGame();
    DeviceSupport* device = DeviceSupport::Instance;
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->InspireTextShuffled);
    const std::vector<std::string> order = device->InspirationTexts;
    EXPECT_NE(order, data.feedback.inspiration) << "the shuffle left every text in place";
    // The HUD must show the device's order and not the order in the data. The same comparison
    // after each reload proves that the order is neither shuffled again nor lost with the scene.
    EXPECT_EQ(GameManager::Instance->GCC->InspirationTexts, order);
    for (int i = 0; i < 3; ++i) {
        reloadGame();
        // The run's one device support is kept; the copy in each new scene goes.
        EXPECT_EQ(DeviceSupport::Instance, device);
        EXPECT_EQ(GameManager::Instance->GCC->InspirationTexts, order);
    }
    int copies = 0;
    for (GameObject* root : world().roots()) {
        copies += root->getComponent<DeviceSupport>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
}

// The whole text has to be a number, with a minus sign allowed. Empty text, letters at either end
// and a value too large for the type are refused, and a refusal must leave the output untouched,
// which is why it is set to 5 before each try.
TEST(DeviceSupportStamp, ReadsOnlyWholeNumbers) {
    long long s = 5;
    EXPECT_TRUE(DeviceSupport::decodeStamp("1767261600", s));
    EXPECT_EQ(s, 1767261600);
    EXPECT_TRUE(DeviceSupport::decodeStamp("-60", s));
    EXPECT_EQ(s, -60);
    for (const char* bad : {"", "12x", "x12", "99999999999999999999999"}) {
        s = 5;
        EXPECT_FALSE(DeviceSupport::decodeStamp(bad, s)) << bad;
        EXPECT_EQ(s, 5);
    }
}

} // namespace
} // namespace cs::test
