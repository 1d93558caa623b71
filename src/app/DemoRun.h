#pragma once

#include "app/Options.h"
#include "platform/math/Vec2.h"

#include <cstdio>
#include <string>
#include <vector>

namespace cs {

class GameSession;

/// The demo a newcomer runs (`--demo DIR`): the autopilot drives the stored level while a
/// short report of what matters is printed (the start, each pick-up and delivery with its
/// fare and stars, the crossings passed, the finish or the crash, the cash), then the
/// level's whole road is drawn with the car's path on it and a moment with traffic is kept
/// as a screenshot, both in DIR.
class DemoRun {
public:
    explicit DemoRun(const Options& options) : options_(options) {}
    /// The process exit code; the session is opened and not yet started.
    int run(GameSession& session);

    /// One line of the report for a trace line, or empty when it says nothing that matters.
    /// `crossings` is how many crossings the car passed since the last line about a stop.
    static std::string reportLine(const std::string& traceLine, int crossings);

    static std::string mapPath(const std::string& dir) { return dir + "/map.png"; }
    static std::string trafficPath(const std::string& dir) { return dir + "/traffic.png"; }

private:
    Options options_;
};

} // namespace cs
