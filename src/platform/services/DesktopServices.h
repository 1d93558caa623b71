#pragma once

#include "platform/audio/NullAudio.h"
#include "platform/audio/SdlAudio.h"
#include "platform/input/Gamepads.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/DesktopApplication.h"
#include "platform/services/GamepadHaptics.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/LocalMediation.h"
#include "platform/services/Mediation.h"
#include "platform/services/Network.h"
#include "platform/services/RecordingLauncher.h"
#include "platform/services/Screen.h"
#include "platform/services/SpawnLauncher.h"

#include <memory>
#include <string>

namespace cs {

class Engine;

struct DesktopServicesConfig {
    /// The windowed game: a sound device, the browser, the clipboard. Otherwise a headless
    /// run: silent, launches nothing, and full-screen ads close by themselves.
    bool windowed = false;
    bool offline = false;
    AdMode ads = AdMode::Always;
    int consentDialogState = LocalMediation::kDefaultConsentState;
    bool signInSucceeds = true;
    /// The progress database file; the leaderboard keeps its table there. Empty: in memory.
    std::string databasePath;
    /// Headless: a script of finger actions (see ScriptedInput); empty for none.
    std::string inputScript;
    int screenWidth = 1080;
    int screenHeight = 1920;
    /// Windowed: the sound mixer library to open; empty for the usual one, shared by the
    /// process. Another name is for trying a library that is missing or lacks a function.
    std::string mixerFile;
};

/// Every desktop service of one run, wired into the engine's services (all but the
/// progress store, which the caller opens first) with their frame systems registered.
class DesktopServices {
public:
    DesktopServices(Engine& engine, const DesktopServicesConfig& config);
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;
    ~DesktopServices();

    /// Reads the input script, opens the leaderboard and (windowed) the sound device, then
    /// fills the engine's services. False with a message naming what failed; a missing
    /// sound device is not a failure: the game goes on silent.
    bool open(std::string& error);
    /// `open` in two steps: everything but the sound, which touches no SDL and may run on
    /// another thread while the window opens; then the sound, on the thread that opened
    /// the window. The sound's frame system is registered last, as with `open`. A windowed
    /// sound waits for the mixer library if `MixerLibrary::preload` has not finished yet.
    bool openAllButSound(std::string& error);
    void openSound();

    InputSystem& input() { return input_; }
    /// The script of a headless run, or null.
    const ScriptedInput* script() const { return hasScript_ ? &script_ : nullptr; }
    Gamepads& gamepads() { return gamepads_; }
    AudioSystem& audio() { return sdl_ ? static_cast<AudioSystem&>(*sdl_) : null_; }
    FixedScreen& screen() { return screen_; }
    SystemNetwork& network() { return network_; }
    Mediation& mediation() { return mediation_; }
    DesktopApplication& application() { return application_; }
    Haptics& haptics() { return haptics_; }
    LocalAdNetwork& ads() { return ads_; }
    LocalGameService& gameService() { return gameService_; }
    /// Why there is no sound, when the mixer library or the device failed to open.
    const std::string& audioProblem() const { return audioProblem_; }
    /// The process ends after these services go: the sound device is left for the system
    /// to close with it.
    void processEnding();

private:
    static LocalAdNetwork::Config adConfig(const DesktopServicesConfig& c);
    void loadMixer();

    Engine& engine_;
    DesktopServicesConfig config_;
    Gamepads gamepads_;
    InputSystem input_;
    ScriptedInput script_;
    bool hasScript_ = false;
    NullAudio null_;
    std::unique_ptr<MixerLibrary> ownMixer_; ///< one named by the config
    const MixerLibrary* mixer_ = nullptr;
    std::unique_ptr<SdlAudio> sdl_;
    std::string audioProblem_;
    FixedScreen screen_;
    SystemNetwork network_;
    Mediation mediation_;
    LocalMediation localMediation_;
    SpawnLauncher spawn_;
    RecordingLauncher recording_;
    std::string clipboard_;
    DesktopApplication application_;
    GamepadHaptics haptics_;
    LocalAdNetwork ads_;
    LocalGameService gameService_;
    bool registered_ = false;
    AudioSystem* audioSystem_ = nullptr; ///< the one registered as a frame system
};

} // namespace cs
