#pragma once

#include "platform/core/Engine.h"

#include <string>

namespace cs {

class KeyValueStore;

/// Watches the player's car at the end of every frame and keeps how the run went: the
/// level driven, whether it was finished or ended in a crash, and the passengers delivered.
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
    const void* car_ = nullptr;
    int level_ = 0;
    int passengers_ = 0;
    bool finished_ = false;
    bool crashed_ = false;
};

} // namespace cs
