#pragma once

#include "platform/services/AdNetwork.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cs {

/// What the command line asked for.
struct Options {
    enum class Command {
        Play,
        Headless,
        ProgressShow,
        ProgressReset,
        Sounds,
        Gallery,
        Screens,
        Exit
    };
    Command command = Command::Play;
    int exitCode = 0; // for Command::Exit (help, version, bad usage)

    uint64_t seed = 1;
    std::string dataDir;
    int level = 0; // 0: leave the stored level alone
    /// Seconds of game time, or "end" (when the input script has run out).
    std::string until = "60";
    bool untilGiven = false;
    std::string trace;
    /// Adds the car's state at every fixed step to the trace.
    bool traceCar = false;
    /// `view` events: traffic coming into the player's view, and a hit's first sight.
    bool traceView = false;
    std::string screenshot; // FILE@SECONDS as given
    std::string screenshotFile;
    double screenshotAt = 0.0;
    /// The screenshot's time is unscaled (the input script's clock).
    bool screenshotUnscaled = false;
    /// The screenshot's time counts (unscaled) from the first trace line holding this text,
    /// and the run ends once it is taken.
    std::string shotAfter;
    std::string gallery;
    /// Headless screenshots: the offscreen window's size in pixels.
    int windowWidth = 540;
    int windowHeight = 960;
    bool sizeGiven = false;
    /// `--screens DIR`: a picture of every screen at three sizes.
    std::string screensDir;
    bool offline = false;
    std::string soundsDir;
    AdMode ads = AdMode::Always;
    /// What the mediation report says of consent: 1 it applies, 2 it does not.
    int consentDialogState = 2;
    std::string input;
    /// The autopilot holds and lifts the finger.
    bool autopilot = false;
    /// Headless: the unscaled game time the autopilot takes the finger from; before it the
    /// `--input` script's holds and lifts drive (0: from the start).
    double autopilotFrom = 0.0;
    std::string dumpRoad;
    std::string map;
    /// The autopilot demo's folder: a short report, the map with the path and a screenshot.
    std::string demo;
    /// Headless: levels to play in a row, reloading the game scene after each (0: none).
    int soakLevels = 0;

    /// Parses argv; on --help, --version or an error, prints and sets Command::Exit.
    static Options parse(int argc, char** argv);
};

} // namespace cs
