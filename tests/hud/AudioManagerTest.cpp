/*
 * Runs the audio manager inside a loaded game scene, over a sound backend that records requests.
 * Each test first lays the level with startGame(), then calls the manager directly and reads back
 * the recorded plays, the music volume or the engine voice. The sound switch goes through the
 * store and then the settings panel, so it too can be flipped only while a scene is loaded.
 */
#include "../game/GameSceneFixture.h"

#include "driving/CarEngineSimulator.h"
#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "menus/SettingsPanelControl.h"
#include "platform/audio/EngineSound.h"

namespace cs::test {
namespace {

class AudioManagerTest : public GameSceneTest {
protected:
    // Both accessors dereference GameManager::Instance, so call them only after startGame().
    AudioManager& sound() { return *GameManager::Instance->AM.get(); }
    TargetWalker& car() { return *GameManager::Instance->Car.get(); }
    /// The stored switch ("Audio", 0 on) as the settings panel publishes it.
    void setSound(int audioKey) {
        // Written before the panel refreshes, so that the refresh publishes the new value and not
        // the one before it.
        store.setInt(ProgressKeys::Audio, audioKey);
        SettingsPanelControl::Instance->ButtonDisplayActivity();
    }
};

TEST_F(AudioManagerTest, EffectsPlayByTheirExactNames) {
    startGame();
    EXPECT_EQ(audio.music(), "Music");
    EXPECT_FLOAT_EQ(audio.musicVolume(), AudioManager::kMusicVolume);
    // "TrainHorn" is a clip but not an effect: the train plays it on its own source.
    ASSERT_TRUE(audio.hasClip("TrainHorn"));
    // Six requests and one recorded play: the match is case-sensitive, and neither the music
    // track, a clip outside the effects nor an empty name gets through.
    for (const char* name : {"Button", "button", "BUTTON", "Music", "TrainHorn", ""}) {
        sound().playSFX(name, 0.5f);
    }
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0].name, "Button");
    EXPECT_FLOAT_EQ(audio.played[0].volume, 0.5f);

    sound().PlayAfterDelay(0.5f, "Money", 0.25f);
    // The 0.5 s delay has to run out between the 20th and the 35th frame after the call.
    frames(20);
    EXPECT_EQ(played("Money"), 0);
    frames(15);
    EXPECT_EQ(played("Money"), 1);
}

TEST_F(AudioManagerTest, EveryNamedEffectHasItsClip) {
    startGame();
    const char* names[] = {"CarCrash",    "Beep",           "PopUpVanish", "Button",
                           "DoorOpen",    "CarSelection",   "DropOff",     "MoneyCollect",
                           "PickUp",      "CarUnlock",      "Finish",      "Money",
                           "PickUpPanel", "RewardedButton", "DoorClose",   "FireWork"};
    for (const char* name : names) {
        sound().playSFX(name, 0.25f);
        // The count covers the whole test, so 1 also means that nothing else played this effect
        // while the scene was starting.
        EXPECT_EQ(played(name), 1) << name;
    }
}

TEST_F(AudioManagerTest, MusicFallsSilentAtACrashOrTheFinishAndWithSoundOff) {
    startGame();
    struct Case {
        int audioKey;
        bool gameOver, levelComplete;
        float volume;
    };
    // Each row sets the switch and both flags, so none depends on the row before. The last row has
    // neither a crash nor a finish, which leaves the switch as the one reason for silence.
    for (const Case c :
         {Case{0, false, false, AudioManager::kMusicVolume}, Case{0, true, false, 0.0f},
          Case{0, false, true, 0.0f}, Case{1, false, false, 0.0f}}) {
        setSound(c.audioKey);
        car().GameOver = c.gameOver;
        car().LevelComplete = c.levelComplete;
        sound().BGMusicActivity();
        EXPECT_FLOAT_EQ(audio.musicVolume(), c.volume);
        EXPECT_EQ(audio.music(), "Music") << "the tune keeps playing at volume 0";
    }
    // Sound off: no effect plays at all.
    sound().playSFX("Finish", 0.5f);
    EXPECT_TRUE(audio.played.empty());
}

TEST_F(AudioManagerTest, TheCarsGasReachesTheEngineOnlyWithSoundOn) {
    startGame();
    CarEngineSimulator* gas = sound().carEngineSimulator.get();
    EngineSound* voice = sound().resm.get();
    ASSERT_NE(gas, nullptr);
    ASSERT_NE(voice, nullptr);
    EXPECT_FALSE(voice->enabled()) << "quiet until the car first speeds up";
    struct Case {
        int audioKey;
        bool up;
        bool gasAfter, voiceAfter;
    };
    // These rows run in order on one pair of objects, and each builds on the state left before it.
    // With sound off a call changes nothing: the pedal stays up in row 1 and stays pressed in row
    // 3, although the car slows. Once row 2 has enabled the voice it remains enabled, even when
    // row 4 lifts the pedal.
    for (const Case c :
         {Case{1, true, false, false}, Case{0, true, true, true}, Case{1, false, true, true},
          Case{0, false, false, true}, Case{0, true, true, true}}) {
        setSound(c.audioKey);
        if (c.up) {
            sound().OnCarSpeedUp();
        } else {
            sound().OnCarSpeedDown();
        }
        EXPECT_EQ(gas->gasPedalPressing, c.gasAfter) << c.audioKey << (c.up ? " up" : " down");
        EXPECT_EQ(voice->enabled(), c.voiceAfter) << c.audioKey << (c.up ? " up" : " down");
    }
    frames(1);
    EXPECT_TRUE(audio.engineRunning());
}

} // namespace
} // namespace cs::test
