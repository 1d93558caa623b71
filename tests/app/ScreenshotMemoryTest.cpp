// A headless run that draws offscreen stays as flat in memory as windowed play.
#include "RunBinary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using ScreenshotMemory = cs::test::RunTest;

// Peak resident memory (KiB) of one headless run drawing every frame for `until` seconds.
long peakKiB(const std::string& dataDir, const std::string& until) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Under the address checker, freed blocks wait in its quarantine: keep it small so
        // what is measured is the game's own memory.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv(
            "ASAN_OPTIONS",
            ((asan != nullptr ? std::string(asan) + ":" : "") + "quarantine_size_mb=4").c_str(), 1);
        const std::string shot = dataDir + "/never.png@100000";
        ::execl(CURBSIDE_BINARY, CURBSIDE_BINARY, "--headless", "--until", until.c_str(),
                "--screenshot", shot.c_str(), "--data-dir", dataDir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

TEST_F(ScreenshotMemory, DrawingEveryFrameOffscreenDoesNotPileUp) {
    std::filesystem::create_directories(dir);
    const long shortRun = peakKiB(dir.string(), "5");
    const long longRun = peakKiB(dir.string(), "30");
    ASSERT_GT(shortRun, 0);
    // Six times the frames may cost a little more, not a frame's drawing each.
    EXPECT_LT(longRun, shortRun + shortRun / 4)
        << shortRun << " KiB after 5 s, " << longRun << " KiB after 30 s";
}

} // namespace
