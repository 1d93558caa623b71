#pragma once

#include "../game/GameSceneFixture.h"

#include "../support/FakeInput.h"
#include "../support/FakeNetwork.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "hud/GameCanvasControl.h"
#include "hud/GameOverPanelControl.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/ui/Text.h"
#include "rewards/AdsController.h"

#include <memory>

namespace cs::test {

/// The game scene with a finger, a reachable network and the local ad network; the mode is
/// chosen before the scene starts (`useAds`), and ads load after half a second.
class PlayScreenTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine.services().input = &input;
        engine.services().network = &network;
    }
    void TearDown() override {
        engine.shutdown();
        if (ads) {
            engine.removeSystem(ads.get());
        }
    }
    void useAds(AdMode mode) {
        ads = std::make_unique<LocalAdNetwork>(engine, LocalAdNetwork::Config::forMode(mode));
        engine.addSystem(ads.get());
        engine.services().ads = ads.get();
    }
    /// Starts the game scene and waits until the ads have answered.
    void startWithAds(AdMode mode) {
        useAds(mode);
        startGame();
        runUntil(0.6);
    }

    /// Runs frames for this many seconds of real time (a full-screen ad holds game time).
    void runReal(double seconds) {
        const double until = engine.time().unscaledTime() + seconds;
        while (engine.time().unscaledTime() + 1e-9 < until) {
            engine.tick();
        }
    }

    GameCanvasControl& hud() { return *GameCanvasControl::Instance; }
    TargetWalker& car() { return *GameManager::Instance->Car.get(); }
    GameOverPanelControl& panel() { return *hud().GOPC.get(); }
    GameObject& offer() { return *panel().SecondChancePanel.get(); }
    GameObject& closing() { return *panel().LevelCompleteButton.get(); }
    std::string closingLabel() { return closing().child(0)->getComponent<Text>()->text; }

    /// The run ends: a crash (or the finish) with this many drops, and the panel's wait.
    void endRun(bool finished, int dropped) {
        car().MenDropped = dropped;
        car().GameOver = !finished;
        car().LevelComplete = finished;
        hud().CarDieOrFinishActivity();
        runUntil(engine.time().time() + (finished ? 1.6 : 1.25) + 0.05);
    }

    FakeInput input;
    FakeNetwork network;
    std::unique_ptr<LocalAdNetwork> ads;
};

} // namespace cs::test
