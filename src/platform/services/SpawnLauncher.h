#pragma once

#include "platform/services/ProcessLauncher.h"

#include <sys/types.h>

#include <vector>

namespace cs {

/// The desktop launcher: posix_spawnp with standard input from /dev/null. Finished
/// children are collected at the next launch and at the end, so none linger as zombies.
class SpawnLauncher final : public ProcessLauncher {
public:
    SpawnLauncher() = default;
    SpawnLauncher(const SpawnLauncher&) = delete;
    SpawnLauncher& operator=(const SpawnLauncher&) = delete;
    ~SpawnLauncher() override;

    bool launch(const std::vector<std::string>& argv, std::string& error) override;
    /// Children started and not yet collected.
    size_t running() const { return children_.size(); }
    void collectFinished();

private:
    std::vector<pid_t> children_;
};

} // namespace cs
