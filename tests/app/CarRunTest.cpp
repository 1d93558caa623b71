/*
 * Runs the game binary twice with one seed, once to trace a drive and once to dump the road, and
 * compares the two. The trace yields the order of the lines crossed and the car's position at each
 * step; the dump yields the centre line as points. The geometry helpers then measure how far the
 * car strays from it.
 */
#include "RunBinary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace cs::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Point {
    double x, y;
};

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is where p projects onto the segment, 0 at a and 1 at b; clamping makes points beyond an
    // end measure to that end. For p (1, 3), a (0, 0), b (0, 2), t is 6 / 4 = 1.5, clamped to 1,
    // and the distance is hypot(1, 1), about 1.41. A zero-length segment measures to a.
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distanceToLine(Point p, const std::vector<Point>& line) {
    // Stays at 1e9 for fewer than two points, so a missing centre line fails the closeness check
    // instead of passing it.
    double best = 1e9;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        best = std::fmin(best, distanceToSegment(p, line[i], line[i + 1]));
    }
    return best;
}

class CarRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("curbside-car-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// A finger held from 0.3 s drives the car over the start line to the first pick-up, where
// it stops for its passenger (who does not come yet: passengers are not in the game).
TEST_F(CarRun, HoldingDrivesOverTheStartToTheFirstPickUpAlongTheRoadsCentreLine) {
    {
        // The inner scope flushes and closes the script before the binary reads it.
        std::ofstream script(dir / "hold.txt");
        script << "0.3 hold\n";
    }
    const std::string common = " --seed 3 --data-dir " + (dir / "data").string();
    const Result r = run("--headless --until 6 --input " + (dir / "hold.txt").string() +
                         " --trace - --trace-car" + common);
    ASSERT_EQ(r.code, 0) << r.out;
    const Result road = run("--headless --dump-road -" + common);
    ASSERT_EQ(road.code, 0) << road.out;

    std::vector<Point> centre;
    const json laid = json::parse(road.out);
    for (const json& piece : laid["pieces"]) {
        for (const json& p : piece["path"]) {
            centre.push_back({p[0].get<double>(), p[1].get<double>()});
        }
    }
    ASSERT_GE(centre.size(), 2u);

    std::vector<std::string> lines;
    std::vector<Point> positions;
    bool stopped = false;
    int carSteps = 0, stepsAfterStop = 0;
    std::istringstream in(r.out);
    std::string text;
    while (std::getline(in, text)) {
        const json e = json::parse(text);
        const std::string ev = e["ev"];
        if (ev == "line") {
            lines.push_back(e["tag"]);
            stopped = stopped || e["tag"] == "Stop";
        } else if (ev == "car") {
            ++carSteps;
            EXPECT_DOUBLE_EQ(e["dt"].get<double>(), 0.02);
            positions.push_back({e["x"].get<double>(), e["y"].get<double>()});
            // Records are read in trace order, so car steps that follow the "Stop" line must show
            // the car standing.
            if (stopped) {
                ++stepsAfterStop;
                ASSERT_EQ(e["speed"].get<double>(), 0.0) << text;
                EXPECT_TRUE(e["stop"].get<bool>()) << text;
            }
        }
    }
    ASSERT_GE(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], "Start");
    EXPECT_EQ(lines[1], "PickUp");
    EXPECT_EQ(lines[2], "Stop");
    EXPECT_EQ(carSteps, 300) << "one car object per fixed step for 6 s";
    // More than 50 steps of 0.02 s means over a second of standing still was observed.
    EXPECT_GT(stepsAfterStop, 50);

    // The car waits on the initial road, on the line the first piece continues.
    ASSERT_FALSE(positions.empty());
    const Point start = positions.front();
    EXPECT_NEAR(start.x, centre[0].x, 1e-4);
    // The drive begins before the first piece, so its start becomes the first vertex; otherwise
    // the early positions would measure as off the line.
    centre.insert(centre.begin(), start);
    double worst = 0.0;
    for (const Point& p : positions) {
        worst = std::fmax(worst, distanceToLine(p, centre));
    }
    EXPECT_LT(worst, 1e-3) << "on a straight the car keeps exactly to the centre";
}

} // namespace
} // namespace cs::test
