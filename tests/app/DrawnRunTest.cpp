// A run drawn offscreen meets the same road and traffic as the same run undrawn: the
// windowed game is what the undrawn runs (the level sweep, the tests) stand for.
#include "RunBinary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using DrawnRun = cs::test::RunTest;

// The trace without its wall-clock field, which differs from run to run.
std::string withoutWallClock(const std::string& trace) {
    std::istringstream in(trace);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(",\"rt\":");
        if (at == std::string::npos) {
            continue;
        }
        const size_t end = line.find(',', at + 1);
        out += line.substr(0, at) + line.substr(end) + "\n";
    }
    return out;
}

TEST_F(DrawnRun, DrawingDoesNotChangeTheRoadOrItsTraffic) {
    std::filesystem::create_directories(dir);
    // Level 30 on seed 3 met other traffic from 2.3 s on when drawn.
    const std::string run = "--headless --autopilot --level 30 --seed 3 --until 12 --trace -";
    const auto undrawn =
        cs::test::run(run + " --data-dir " + (dir / "a").string(), "", "2>/dev/null");
    const auto drawn =
        cs::test::run(run + " --data-dir " + (dir / "b").string() + " --screenshot " +
                          (dir / "never.png").string() + "@1000",
                      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", "2>/dev/null");
    const std::string a = withoutWallClock(undrawn.out);
    ASSERT_NE(a.find("\"what\":\"spawn\""), std::string::npos);
    EXPECT_EQ(a, withoutWallClock(drawn.out));
}

} // namespace
