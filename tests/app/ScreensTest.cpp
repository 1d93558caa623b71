// The screens gallery: every state a player meets, reached by input scripts and drawn at a
// cue from the trace.
#include "RunBinary.h"

#include "app/ScreensCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using cs::ScreensCommand;
using cs::test::fileBytes;
using cs::test::Result;
using cs::test::run;
using Screens = cs::test::RunTest;

// The wanted names are a minimum: a new screen may be added without touching them, but a removed
// or renamed one fails.
TEST(ScreensList, NamesEveryScreenOnceAtTheThreeShapes) {
    std::set<std::string> names;
    for (const ScreensCommand::Screen& s : ScreensCommand::screens()) {
        // insert reports false in `second` when the name is already in the set, which is how a
        // duplicate is caught.
        EXPECT_TRUE(names.insert(s.name).second) << s.name << " twice";
    }
    for (const char* wanted : {"home",
                               "quick-menu",
                               "settings-strip",
                               "consent",
                               "consent-settings",
                               "exit-confirmation",
                               "pause",
                               "gift",
                               "garage-page-1",
                               "garage-page-5",
                               "garage-locked-car",
                               "garage-roulette",
                               "pick-up",
                               "drop-fare",
                               "crossing-traffic",
                               "railway-train",
                               "crash-offer",
                               "crash",
                               "level-end",
                               "rating",
                               "landmark-fireworks"}) {
        EXPECT_TRUE(names.count(wanted)) << wanted;
    }
    std::set<std::string> files;
    for (const ScreensCommand::Size& size : ScreensCommand::sizes()) {
        // The file names are built from the first screen in the list, so the expected set also
        // requires `home` to come first.
        files.insert(ScreensCommand::fileName(ScreensCommand::screens().front(), size));
    }
    EXPECT_EQ(files, (std::set<std::string>{"home-1080x1920.png", "home-1080x2400.png",
                                            "home-1536x2048.png"}));
}

// Every state is reached (its cue came, or the run fails) and shows something else than
// the home screen it starts from.
TEST_F(Screens, EveryScreenIsReachedAndDrawn) {
    const fs::path out = dir / "screens";
    const Result r = run("--screens " + out.string() + " --size 180x320");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string home = fileBytes(out / "home-180x320.png");
    // fileBytes gives an empty string for a missing file, and every other picture would differ
    // from that, making the comparison below worthless.
    ASSERT_FALSE(home.empty());
    for (const ScreensCommand::Screen& s : ScreensCommand::screens()) {
        SCOPED_TRACE(s.name);
        // The size has to match the `--size` given above, because it is part of the file name, as
        // in `home-180x320.png`.
        const fs::path png = out / ScreensCommand::fileName(s, {180, 320});
        ASSERT_TRUE(fs::exists(png));
        if (s.name != "home") {
            EXPECT_NE(fileBytes(png), home);
        }
    }
    EXPECT_FALSE(fs::exists(out / ".runs")) << "the runs' folders are cleared";
}

// The same run is tried with a cue that comes and with one that never does, where `--until 3` ends
// the wait.
TEST_F(Screens, AShotWaitsForItsCueAndFailsWithoutIt) {
    fs::create_directories(dir);
    const std::string shot = (dir / "shot.png").string();
    struct Case {
        std::string cue;
        int code;
        const char* says;
    };
    // An empty `says` is found in any output, so the successful case checks only the exit code and
    // the picture.
    const Case cases[] = {
        {R"("HomePanel","state":"shown")", 0, ""},
        {"no such line", 1, "no trace line held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        // Without this the picture from the first case would still be there when the second
        // expects none.
        fs::remove(shot);
        // The cue goes in single quotes because it contains double quotes, which the shell would
        // otherwise strip before the program saw them.
        const Result r = run("--headless --until 3 --data-dir " + (dir / "d").string() +
                             " --screenshot " + shot + "@0.5 --shot-after '" + c.cue + "'");
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(fs::exists(shot), c.code == 0);
    }
    const Result bare =
        run("--headless --until 1 --shot-after x --data-dir " + (dir / "d").string());
    // Options that do not fit together give 2, distinct from the 1 of a run that started but
    // missed its cue.
    EXPECT_EQ(bare.code, 2);
    EXPECT_NE(bare.out.find("--shot-after needs --screenshot"), std::string::npos) << bare.out;
}

} // namespace
