#pragma once

#include "platform/core/Engine.h"

#include <string>

namespace cs {

class KeyValueStore;

/// Watches the player's car at the end of every frame and keeps how the run went: the
/// level driven, whether it was finished or ended in a crash, and the passengers delivered.
/// Over several levels it is the last level that was decided: a finished level stays the
/// result while the next one is under way, and gives way once that one is finished or lost.
class RunOutcome : public EngineSystem {
public:
    RunOutcome(Engine& engine, const KeyValueStore& store);
    ~RunOutcome() override;
    RunOutcome(const RunOutcome&) = delete;
    RunOutcome& operator=(const RunOutcome&) = delete;

    void frameEnd() override;

    /// "finished", "crashed" or "timeout" (neither yet).
    std::string result() const;
    bool decided() const { return finished_ || crashed_; }
    /// The level the car drove (the stored level when its car was made), 0 before one.
    int level() const { return level_; }
    int passengers() const { return passengers_; }

private:
    Engine& engine_;
    const KeyValueStore& store_;
    // The car watched and the scene load it came with: a reloaded scene's car may be made
    // where the last one was, so the address alone does not tell a new car.
    const void* car_ = nullptr;
    int carScene_ = -1;
    int carLevel_ = 0; // the stored level when the current car was made
    int level_ = 0;
    int passengers_ = 0;
    bool finished_ = false;
    bool crashed_ = false;
};

} // namespace cs
