#include "RunBinary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class RunEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name does
        // the same within one process. Process ids come round again, so a leftover directory is
        // removed first.
        dir = fs::temp_directory_path() /
              ("curbside-end-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string summaryOf(const std::string& args) {
        const cs::test::Result r =
            cs::test::run(args + " --trace - --data-dir " + (dir / "data").string());
        EXPECT_EQ(r.code, 0) << r.out;
        const size_t at = r.out.find("\"ev\":\"summary\"");
        EXPECT_NE(at, std::string::npos) << r.out;
        last = r.out;
        // If no newline follows, find gives npos and the length is still far too large; substr
        // cuts it at the end of the output.
        return at == std::string::npos ? "" : r.out.substr(at, r.out.find('\n', at) - at);
    }
    std::string last;
    fs::path dir;
};

// Holding all the way from the first second on level 2 drives into the cross traffic of its
// first crossings.
TEST_F(RunEnd, HeldAllTheWayLevelTwoCrashesAtACrossing) {
    const fs::path script = dir / "hold.txt";
    std::ofstream(script) << "1 hold\n";
    const std::string s =
        summaryOf("--headless --level 2 --seed 2 --until 60 --input " + script.string());
    EXPECT_NE(s.find("\"result\":\"crashed\",\"level\":2"), std::string::npos) << s;
    // The car that was hit belongs to a crossing.
    EXPECT_NE(last.find("\"what\":\"hit\",\"crossing\":"), std::string::npos);
    EXPECT_EQ(last.find("\"what\":\"hit\",\"crossing\":-1"), std::string::npos);
}

// The garage key opens the garage on the home screen and at the level's end, never while
// the car is on its way (the level would run on behind it and the car crash unseen) nor
// over a dialog (the exit panel left under the garage took the back key from it).
TEST_F(RunEnd, TheGarageKeyWaitsForTheCarToStand) {
    struct Case {
        const char* script;
        bool opens;
    };
    const Case cases[] = {
        {"1 garage\n", true},                         // the home screen, before any touch
        {"0.5 hold\n3 garage\n", false},              // on the way
        {"0.5 hold\n3 release\n3.5 garage\n", false}, // lifted, still on the way
        {"1 back\n2 garage\n", false},                // the exit panel is up
        {"1 back\n2 back\n3 garage\n", true},         // and closed again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const fs::path script = dir / "garage.txt";
        std::ofstream(script) << c.script;
        summaryOf("--headless --level 1 --seed 1 --until 8 --input " + script.string());
        EXPECT_EQ(last.find("\"garage\",\"what\":\"opened\"") != std::string::npos, c.opens);
        fs::remove_all(dir / "data");
    }
}

TEST_F(RunEnd, TheSummarySaysHowTheRunEnded) {
    struct Case {
        const char* args;
        const char* result;
    };
    // Level 1 finished, on to level 2 from its panel, and level 2 finished too.
    const fs::path twoLevels = dir / "two-levels.txt";
    std::ofstream(twoLevels) << "20 press LevelCompleteButton\n21 tap 360 640\n70 back\n";
    const std::string two =
        "--headless --autopilot --level 1 --seed 1 --until 200 --input " + twoLevels.string();
    const Case cases[] = {
        {"--headless --level 1 --seed 1 --until 2", "\"result\":\"timeout\",\"level\":1"},
        {"--headless --autopilot --level 1 --seed 1 --until 600",
         "\"result\":\"finished\",\"level\":1"},
        {two.c_str(), "\"result\":\"finished\",\"level\":2"},
        {"--headless --soak 3 --level 5", "\"result\":\"timeout\",\"level\":7"},
    };
    for (const Case& c : cases) {
        const std::string s = summaryOf(c.args);
        EXPECT_NE(s.find(c.result), std::string::npos) << c.args << "\n" << s;
        EXPECT_NE(s.find("\"passengers\":"), std::string::npos) << s;
        fs::remove_all(dir / "data");
    }
}

// Same seed, same drive: the whole trace but for the real-time stamps.
TEST_F(RunEnd, TheAutopilotRunIsTheSameEveryTime) {
    const std::string args = "--headless --autopilot --level 3 --seed 1 --until 600";
    const auto withoutRealTime = [](const std::string& trace) {
        // The pattern takes the comma after the number too, so the field is removed only where
        // another one follows it.
        return std::regex_replace(trace, std::regex("\"rt\":[0-9.e+-]+,"), "");
    };
    summaryOf(args);
    const std::string a = withoutRealTime(last);
    // The second run has to start from an empty data directory as the first did, or stored data
    // could change its trace.
    fs::remove_all(dir / "data");
    summaryOf(args);
    EXPECT_EQ(a, withoutRealTime(last));
    // Two empty traces would be equal as well; this shows that something was really traced.
    EXPECT_NE(a.find("\"ev\":\"traffic\""), std::string::npos);
}

} // namespace
