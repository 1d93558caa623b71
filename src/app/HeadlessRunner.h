#pragma once

#include "app/Options.h"

namespace cs {
class GameSession;
}

namespace cs {

/// Runs the game without a window or sound on the deterministic clock until the stop
/// condition, writing the trace; returns the process exit code.
class HeadlessRunner {
public:
    explicit HeadlessRunner(const Options& options) : options_(options) {}
    int run();

private:
    int soak(GameSession& session);

    Options options_;
    bool shotCued_ = false;
};

} // namespace cs
