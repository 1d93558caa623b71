/*
 * Launches the start scene with a fake network, a mediation object and a fixed-size screen, then
 * checks the hand-over to the game scene and the choice of splash picture. SetUp puts these
 * services into the engine and registers the scenes, so it has to run before a test calls start. A
 * trace capture copies the scene lines into a list, from which a test reads how many scenes were
 * loaded and on which frame. TearDown shuts the engine down while the services, being members of
 * the fixture, still exist.
 */
#include "../platform/core/EngineFixture.h"

#include "../support/FakeNetwork.h"
#include "content/GameScenes.h"
#include "platform/services/Mediation.h"
#include "platform/services/Network.h"
#include "platform/services/Screen.h"
#include "rewards/CanvasSplash.h"
#include "rewards/StartSceneControl.h"

namespace cs::test {
namespace {

class StartSceneTest : public EngineTest {
protected:
    void SetUp() override {
        engine.services().network = &network;
        engine.services().mediation = &mediation;
        engine.services().screen = &screen;
        GameScenes::registerAll(engine);
        engine.trace().capture([this](const std::string& line) {
            if (line.find("\"ev\":\"scene\"") != std::string::npos) {
                scenes.push_back(line);
            }
        });
    }
    // The game scene's run-long objects listen to the mediation: they go before it does.
    void TearDown() override { engine.shutdown(); }
    FakeNetwork network;
    Mediation mediation;
    FixedScreen screen;
    std::vector<std::string> scenes;
};

TEST_F(StartSceneTest, GameSceneOpensOneFrameAfterLaunchWithOrWithoutNetwork) {
    // Each pass builds its own engine, so both launches begin at frame 0 and the first cannot
    // affect the second. The fixture's engine stays unstarted in this test.
    for (Reachability r : {Reachability::ViaLocalAreaNetwork, Reachability::NotReachable}) {
        SCOPED_TRACE(static_cast<int>(r));
        Engine e(makeConfig());
        FakeNetwork net;
        net.state = r;
        e.services().network = &net;
        GameScenes::registerAll(e);
        e.start(GameScenes::kStart);
        EXPECT_EQ(e.scenes().activeIndex(), 0);
        e.tick();
        EXPECT_EQ(e.scenes().activeIndex(), 1);
        EXPECT_EQ(e.scenes().activeName(), "Game");
    }
}

TEST_F(StartSceneTest, SplashesAreHiddenBeforeTheFirstFrame) {
    engine.start(GameScenes::kStart);
    auto* control = world().findObjectOfType<StartSceneControl>();
    ASSERT_NE(control, nullptr);
    for (ObjectRef* s :
         {&control->splash_iPhoneX, &control->splash_iPhone, &control->splash_iPad}) {
        ASSERT_TRUE(*s);
        EXPECT_FALSE(s->get()->activeSelf());
    }
    // The splash holder hid itself when created.
    EXPECT_EQ(world().findObjectOfType<CanvasSplash>(), nullptr);
    EXPECT_EQ(engine.time().frameCount(), 0u);
}

TEST_F(StartSceneTest, LaterHandOversAreArmedButNeverRun) {
    engine.start(GameScenes::kStart);
    auto* control = world().findObjectOfType<StartSceneControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isInvoking("LoadGame")); // the 4 s / 1 s hand-over
    EXPECT_TRUE(control->isInternetAvailable());
    mediation.deliver({}); // the report arms another
    engine.tick();
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
    // The start scene unsubscribed with its objects; the run's consent manager listens.
    EXPECT_EQ(mediation.initialised.size(), 1u);
    // Six seconds is well past the 4 s hand-over, so an armed call that outlived the start scene
    // would load the game again and push the load count above 2.
    runUntil(6.0);
    EXPECT_EQ(engine.scenes().loadCount(), 2); // start, then game: nothing more
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_NE(scenes[0].find("\"f\":0,\"ev\":\"scene\",\"index\":0"), std::string::npos);
    EXPECT_NE(scenes[1].find("\"f\":1,\"ev\":\"scene\",\"index\":1,\"name\":\"Game\""),
              std::string::npos);
}

TEST_F(StartSceneTest, SplashPicksTabletOrPhoneByAspect) {
    struct Case {
        int w, h;
        bool tablet;
    };
    // Width over height decides: 1080/1920 is 0.5625 and 1000/1500 about 0.667, both phones, while
    // 1536/2048 is 0.75, a tablet. The limit therefore lies above 0.667 and at most at 0.75.
    for (const Case c :
         {Case{1080, 1920, false}, Case{1536, 2048, true}, Case{1000, 1500, false}}) {
        SCOPED_TRACE(c.w);
        screen.resize(c.w, c.h);
        GameObject* holder = world().createObject("Holder");
        holder->setActive(false);
        auto* splash = holder->addComponent<CanvasSplash>();
        GameObject* second = world().createObject("Second");
        GameObject* phone = world().createObject("Phone");
        GameObject* tablet = world().createObject("Tablet");
        // Starts hidden, so that the last check of the loop proves SetSplash switched it on.
        second->setActive(false);
        splash->SecondSplash = second;
        splash->iPhoneSplash = phone;
        splash->iPadSplash = tablet;
        splash->SetSplash();
        EXPECT_EQ(tablet->activeSelf(), c.tablet);
        EXPECT_EQ(phone->activeSelf(), !c.tablet);
        EXPECT_TRUE(second->activeSelf());
    }
}

} // namespace
} // namespace cs::test
