/*
 * Builds the services of one run, windowed or headless, and connects them to the engine. Opening
 * has two stages: the first publishes the services and registers their frame systems, the second
 * tries the sound device and publishes the audio again. The destructor takes the systems out and
 * clears the shared table before the members go.
 */
#include "platform/services/DesktopServices.h"

#include "platform/core/Engine.h"

#include <cstdio>

namespace cs {

namespace {
// Long enough that a trace shows the ad was on screen, short enough not to stall a run.
constexpr double kHeadlessAutoClose = 0.5;
} // namespace

LocalAdNetwork::Config DesktopServices::adConfig(const DesktopServicesConfig& c) {
    LocalAdNetwork::Config a = LocalAdNetwork::Config::forMode(c.ads);
    if (!c.windowed) {
        a.autoCloseAfter = kHeadlessAutoClose;
    }
    return a;
}

// Members are initialised in the order the class declares them, not the order written here. The
// application and the haptics are handed members declared earlier, so keep the gamepads and both
// launchers ahead of them.
DesktopServices::DesktopServices(Engine& engine, const DesktopServicesConfig& config)
    : engine_(engine), config_(config), input_(engine),
      screen_(config.screenWidth, config.screenHeight), network_(config.offline),
      localMediation_(engine, mediation_, config.consentDialogState),
      application_(engine, config.windowed ? static_cast<ProcessLauncher&>(spawn_)
                                           : static_cast<ProcessLauncher&>(recording_)),
      haptics_(&gamepads_), ads_(engine, adConfig(config)), gameService_(engine) {
    input_.setGamepads(&gamepads_);
    input_.setWindowMetrics(config.screenWidth, config.screenHeight, config.screenWidth,
                            config.screenHeight);
    if (!config.windowed) {
        // Text is kept in a member and the copy always reports success, so sharing in a headless
        // run raises the copied message without needing SDL's clipboard.
        application_.setClipboard([this](const std::string& text) {
            clipboard_ = text;
            return true;
        });
    }
    gameService_.setSignInSucceeds(config.signInSucceeds);
}

DesktopServices::~DesktopServices() {
    if (registered_) {
        for (EngineSystem* s : std::initializer_list<EngineSystem*>{
                 &input_, &ads_, &localMediation_, &gameService_, audioSystem_}) {
            engine_.removeSystem(s);
        }
        Services& s = engine_.services();
        // The progress store is opened by the caller and outlives this reset, so its pointer is
        // carried across while the pointers to this object's members are cleared.
        KeyValueStore* store = s.store;
        s = Services{};
        s.store = store;
    }
}

void DesktopServices::processEnding() {
    if (sdl_) {
        sdl_->leaveDeviceOpen();
    }
}

bool DesktopServices::open(std::string& error) {
    if (!openAllButSound(error)) {
        return false;
    }
    openSound();
    return true;
}

void DesktopServices::loadMixer() {
    if (config_.mixerFile.empty()) {
        mixer_ = &MixerLibrary::shared();
    } else {
        // The audio is built on this library. `ownMixer_` is declared before `sdl_` and is
        // therefore destroyed after it; swapping them would pull the library away first.
        ownMixer_ = std::make_unique<MixerLibrary>(config_.mixerFile);
        mixer_ = ownMixer_.get();
    }
}

bool DesktopServices::openAllButSound(std::string& error) {
    // The script and the database are the steps that can fail, and both come before the services
    // table is filled or a system is added.
    if (!config_.inputScript.empty()) {
        if (!script_.load(config_.inputScript, error)) {
            return false;
        }
        hasScript_ = true;
        input_.setScript(&script_);
    }
    if (!gameService_.open(config_.databasePath.empty() ? ":memory:" : config_.databasePath,
                           error)) {
        return false;
    }
    Trace* trace = &engine_.trace();
    haptics_.setTrace(trace);

    Services& s = engine_.services();
    s.network = &network_;
    s.mediation = &mediation_;
    s.screen = &screen_;
    s.input = &input_;
    // On a first opening there is no SDL audio yet, so this publishes the silent one; openSound
    // sets the pointer again once the choice is settled.
    s.audio = &audio();
    s.application = &application_;
    s.haptics = &haptics_;
    s.ads = &ads_;
    s.gameService = &gameService_;
    // The flag keeps a repeated call from adding the systems twice, and tells the destructor
    // whether there is anything to undo.
    if (!registered_) {
        // Input first: it is the first phase of the frame; service callbacks follow it.
        engine_.addSystem(&input_);
        engine_.addSystem(&ads_);
        engine_.addSystem(&localMediation_);
        engine_.addSystem(&gameService_);
        registered_ = true;
    }
    return true;
}

void DesktopServices::openSound() {
    if (config_.windowed && !sdl_) {
        // The library is looked up only here, so a headless run never loads it.
        if (mixer_ == nullptr) {
            loadMixer();
        }
        sdl_ = std::make_unique<SdlAudio>(*mixer_);
        if (!sdl_->open(audioProblem_)) {
            // With the pointer empty, audio() returns the silent audio again, so this has to
            // happen before the lines below use it.
            sdl_.reset(); // play on in silence
            std::fprintf(stderr, "curbside: %s\n", audioProblem_.c_str());
        }
    }
    audio().setTrace(&engine_.trace());
    engine_.services().audio = &audio();
    // Remembers which audio was added, so that the destructor removes that same one.
    if (audioSystem_ == nullptr) {
        // Clips made while the game starts come in at the start of a frame.
        audioSystem_ = &audio();
        engine_.addSystem(audioSystem_);
    }
}

} // namespace cs
