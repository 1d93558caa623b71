#pragma once

#include "app/Options.h"
#include "content/SceneData.h"
#include "platform/core/Engine.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/SqliteStore.h"

#include <memory>
#include <string>

namespace cs {

class Autopilot;
class ViewTrace;
class Clock;
class DesktopServices;
class PhysicsWorld;
class RunOutcome;

/// Everything one run of the game owns: the progress store, the engine, physics and the
/// desktop services, wired together and with the scenes registered.
class GameSession {
public:
    explicit GameSession(const Options& options);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    /// Checks the data, opens the store, the services and the trace; false with a message
    /// naming what failed.
    bool open(std::string& error);
    /// `open` in two steps. The first (the data, the trace, the store and the services but
    /// the sound) touches no SDL, so it may run on another thread while the window opens;
    /// the second (the sound, the scenes and what follows the run) on the window's thread,
    /// before anything else adds a frame system.
    bool openAllButSound(std::string& error);
    void finishOpening();
    /// Loads the start scene (frame 0).
    void start();
    /// Hands the finger to the autopilot, if the run has one and it is not driving yet.
    void startAutopilot();

    Engine& engine() { return *engine_; }
    SqliteStore& store() { return store_; }
    DesktopServices& services() { return *services_; }
    const std::string& dataDir() const { return dataDir_; }
    /// Whether the open failed because another game holds the data directory.
    bool dataDirInUse() const { return dataDirInUse_; }
    const SceneData& sceneData() const { return sceneData_; }
    /// Where the game's assets live: $CURBSIDE_ASSETS, else the installed or the source tree's.
    static std::string assetDir();
    /// How the run went so far.
    const RunOutcome& outcome() const { return *outcome_; }
    /// The trace's closing event: how the run ended ("finished", "crashed", or `otherwise`
    /// when neither happened), the level driven, the cash, the time and the passengers
    /// delivered.
    void summary(const std::string& otherwise);
    /// Empty when every save went through; else says that progress was lost, and the first
    /// failure.
    std::string unsavedProgress() const;
    /// Closes the trace; false with a message if any of it could not be written.
    bool closeTrace(std::string& error);

private:
    void registerSounds();

    Options options_;
    std::string dataDir_;
    // Declared before the store: let go only after the store's last write.
    DataDirectoryLock lock_;
    bool dataDirInUse_ = false;
    SqliteStore store_;
    SceneData sceneData_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<DesktopServices> services_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<RunOutcome> outcome_;
    std::unique_ptr<Autopilot> autopilot_;
    std::unique_ptr<ViewTrace> viewTrace_;
};

} // namespace cs
