#pragma once

#include "app/Options.h"

namespace cs {

/// Runs the game in a window on the real clock (or, with a screenshot under the offscreen
/// video driver, on the fixed clock); returns the process exit code.
class WindowedRunner {
public:
    explicit WindowedRunner(const Options& options) : options_(options) {}
    int run();

private:
    Options options_;
};

} // namespace cs
