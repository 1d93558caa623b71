// The runs the level oracle is built on: the finger handed from a script to the autopilot,
// and the trace of what came into the player's view.
#include "RunBinary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cs::test::Result;
using cs::test::run;
using LevelOracleRun = cs::test::RunTest;

// The trace lines holding `text`.
std::vector<std::string> linesWith(const std::string& trace, const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

double number(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1.0 : std::stod(line.substr(at + key.size() + 3));
}

std::string withoutRealTime(const std::string& trace) {
    std::string out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (const size_t rt = line.find("\"rt\":"); rt != std::string::npos) {
            line.erase(rt, line.find(',', rt) + 1 - rt);
        }
        out += line + "\n";
    }
    return out;
}

TEST_F(LevelOracleRun, AutopilotFromLeavesTheFingerToTheScriptUntilThen) {
    const std::string level = "--headless --level 30 --seed 1 --until 600 --trace - ";
    const Result alone = run(level + "--autopilot --data-dir " + (dir / "a").string());
    ASSERT_EQ(alone.code, 0) << alone.out;
    // On its own the autopilot lifts within the first 3 s; the script holds all along.
    const std::vector<std::string> own = linesWith(alone.out, "\"ev\":\"touch\"");
    ASSERT_GE(own.size(), 2u);
    ASSERT_LT(number(own[1], "t"), 3.0) << own[1];

    std::filesystem::create_directories(dir);
    std::ofstream(dir / "hold.txt") << "0 hold\n";
    const Result handed = run(level + "--input " + (dir / "hold.txt").string() +
                              " --autopilot-from 3 --data-dir " + (dir / "b").string());
    ASSERT_EQ(handed.code, 0) << handed.out;
    const std::vector<std::string> touches = linesWith(handed.out, "\"ev\":\"touch\"");
    ASSERT_GE(touches.size(), 2u);
    EXPECT_NE(touches[0].find("\"down\":true"), std::string::npos) << touches[0];
    EXPECT_LT(number(touches[0], "t"), 0.1) << touches[0];
    // The first lift is the autopilot's, after the handover.
    EXPECT_NE(touches[1].find("\"down\":false"), std::string::npos) << touches[1];
    EXPECT_GE(number(touches[1], "t"), 3.0) << touches[1];
    // As with the autopilot alone, the run stops once the level is decided.
    const std::vector<std::string> summary = linesWith(handed.out, "\"ev\":\"summary\"");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].find("\"result\":\"timeout\""), std::string::npos) << summary[0];
}

TEST_F(LevelOracleRun, ViewTraceTellsWhenWhatHitTheCarCameIntoViewAndChangesNothingElse) {
    // Holding all the way on level 3, seed 1, a car of the second crossing hits.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "hold.txt") << "0 hold\n";
    const std::string level = "--headless --level 3 --seed 1 --until 8 --trace - --input " +
                              (dir / "hold.txt").string() + " ";
    const Result plain = run(level + "--data-dir " + (dir / "a").string());
    const Result viewed = run(level + "--trace-view --data-dir " + (dir / "b").string());
    ASSERT_EQ(plain.code, 0) << plain.out;
    ASSERT_EQ(viewed.code, 0) << viewed.out;

    std::string rest;
    std::istringstream in(viewed.out);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"ev\":\"view\"") == std::string::npos) {
            rest += line + "\n";
        }
    }
    EXPECT_EQ(withoutRealTime(rest), withoutRealTime(plain.out));

    const std::vector<std::string> hits = linesWith(viewed.out, "\"what\":\"hit\"");
    ASSERT_EQ(hits.size(), 2u) << viewed.out; // the traffic's and the view's
    const std::string& traffic = hits[0];
    const std::string& view = hits[1];
    ASSERT_NE(traffic.find("\"ev\":\"traffic\""), std::string::npos) << traffic;
    ASSERT_NE(view.find("\"ev\":\"view\""), std::string::npos) << view;
    EXPECT_EQ(number(view, "f"), number(traffic, "f"));
    EXPECT_EQ(number(view, "crossing"), number(traffic, "crossing"));
    EXPECT_EQ(number(view, "spawner"), number(traffic, "spawner"));
    // Its first sight is an earlier coming into view of a car of that spawner.
    const double seen = number(view, "seen");
    ASSERT_GE(seen, 0.0) << view;
    EXPECT_LT(seen, number(view, "t"));
    bool cameIn = false;
    for (const std::string& line : linesWith(viewed.out, "\"what\":\"in\"")) {
        cameIn = cameIn || (number(line, "t") == seen &&
                            number(line, "crossing") == number(view, "crossing") &&
                            number(line, "spawner") == number(view, "spawner"));
    }
    EXPECT_TRUE(cameIn) << view;
}

TEST_F(LevelOracleRun, ViewTraceTellsWhenARailwaysLoweredBarrierComesIntoView) {
    // Holding all the way on level 39, seed 1, the car comes to its first railway as a
    // train is on its way.
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "hold.txt") << "0 hold\n";
    const std::string level = "--headless --level 39 --seed 1 --data-dir " + dir.string() + " ";
    const Result r =
        run(level + "--until 12 --trace - --trace-view --input " + (dir / "hold.txt").string());
    ASSERT_EQ(r.code, 0) << r.out;
    const std::vector<std::string> lowered = linesWith(r.out, "\"what\":\"lowered\"");
    ASSERT_EQ(lowered.size(), 1u) << r.out;
    const int crossing = static_cast<int>(number(lowered[0], "crossing"));
    const Result road = run(level + "--dump-road -");
    ASSERT_EQ(road.code, 0) << road.out;
    const size_t at = road.out.find("\"number\":" + std::to_string(crossing) + ",");
    ASSERT_NE(at, std::string::npos) << road.out;
    const size_t from = road.out.rfind('{', at);
    EXPECT_NE(road.out.substr(from, road.out.find('}', at) - from).find("\"kind\":\"railway\""),
              std::string::npos);
    // The barriers lower for a train launched since the last went by: one is on its way.
    const std::vector<std::string> trains =
        linesWith(r.out, "\"train\":\"launched\",\"crossing\":" + std::to_string(crossing));
    ASSERT_GE(trains.size(), 2u) << r.out;
    EXPECT_LT(number(trains.back(), "t"), number(lowered[0], "t"));
    EXPECT_GT(number(trains.back(), "t"), number(lowered[0], "t") - 2.0);
}

} // namespace
