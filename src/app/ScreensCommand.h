#pragma once

#include "app/Options.h"

#include <string>
#include <utility>
#include <vector>

namespace cs {

/// `curbside --screens DIR`: a PNG of every screen and state a player meets, each at three
/// screen shapes, named SCREEN-WIDTHxHEIGHT.png. Every picture is its own headless run of
/// this binary on a fresh progress folder: an input script (taps, presses, the garage, back,
/// a hold to drive, or the autopilot) brings the game there, and the screenshot is taken a
/// set time after the trace first says a given thing (or at a set time).
class ScreensCommand {
public:
    struct Screen {
        std::string name;
        /// Options of the run besides the folder, the size, the script and the shot.
        std::vector<std::string> options;
        /// The input script's lines.
        std::string script;
        /// The trace text the shot waits for; empty: `at` is the time of the run.
        std::string cue;
        /// Unscaled seconds after the cue (or from the start).
        double at = 0.0;
        /// Progress the player comes back with (key, integer or text), written first.
        std::vector<std::pair<std::string, std::string>> progress;
    };
    struct Size {
        int width, height;
    };

    static const std::vector<Screen>& screens();
    static const std::vector<Size>& sizes();
    static std::string fileName(const Screen& screen, const Size& size);
    /// The command line of one picture's run (without the binary).
    static std::vector<std::string> runArguments(const Screen& screen, const Size& size,
                                                 const std::string& runDir, const std::string& png);
    static int run(const Options& options);
};

} // namespace cs
