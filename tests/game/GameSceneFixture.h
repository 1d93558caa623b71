#pragma once

#include "../platform/core/EngineFixture.h"

#include "../support/FakeHaptics.h"
#include "content/GameScenes.h"
#include "content/SceneData.h"
#include "content/SoundBank.h"
#include "menus/MyGameManager.h"
#include "platform/audio/NullAudio.h"
#include "platform/services/Clock.h"
#include "platform/services/Screen.h"
#include "platform/store/SqliteStore.h"

#include <string>

namespace cs::test {

/// The game scene with the shipped scene data, an in-memory store, a fixed calendar and
/// screen, and sound and haptics that only record what was asked of them.
class GameSceneTest : public EngineTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(store.open(":memory:", error)) << error;
        const std::string assets = std::string(CURBSIDE_SOURCE_DIR) + "/assets";
        ASSERT_TRUE(SceneData::load(assets + "/data", assets + "/sprites", data, error)) << error;
        for (const std::string& name : SoundBank::names()) {
            audio.declareClip(name);
        }
        Services& s = engine.services();
        s.store = &store;
        s.clock = &clock;
        s.audio = &audio;
        s.haptics = &haptics;
        s.screen = &screen;
        GameScenes::registerAll(engine, &data);
        // Where the last reload came from lasts for the program: every test starts afresh.
        MyGameManager::HomeFrom.clear();
    }
    // The recording sound and the store go before the engine: let the objects go first.
    void TearDown() override { engine.shutdown(); }
    /// Loads the game scene and runs its first frame: the level is laid.
    void startGame() {
        engine.start(GameScenes::kGame);
        engine.tick();
    }
    void reloadGame() {
        engine.scenes().load(GameScenes::kGame);
        engine.tick();
        engine.tick();
    }
    int played(const std::string& name) const {
        int n = 0;
        for (const NullAudio::Played& p : audio.played) {
            n += p.name == name ? 1 : 0;
        }
        return n;
    }

    SqliteStore store;
    SceneData data;
    NullAudio audio;
    FakeHaptics haptics;
    FixedScreen screen;
    FixedClock clock{1767225600};
};

} // namespace cs::test
