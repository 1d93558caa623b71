// The newcomer's demo: a short report of the autopilot's run and its two pictures.
#include "RunBinary.h"

#include "app/DemoRun.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using cs::DemoRun;
using cs::test::Result;
using cs::test::run;
using Demo = cs::test::RunTest;

// Pixels of the picture for which `is` holds (red, green, blue).
template <class F> long pixelsWhere(const fs::path& png, F is) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> raw(IMG_Load(png.c_str()),
                                                             SDL_FreeSurface);
    if (!raw) {
        return -1;
    }
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
        SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    long n = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + x * 4;
            n += is(p[0], p[1], p[2]) ? 1 : 0;
        }
    }
    return n;
}

// Pixels of the picture in the home screen's sky colour.
long skyPixels(const fs::path& png) {
    return pixelsWhere(png, [](int r, int g, int b) { return r == 143 && g == 204 && b == 245; });
}

// Pixels in the light green of the ground picture laid under the camera.
long groundPixels(const fs::path& png) {
    return pixelsWhere(png, [](int r, int g, int b) {
        return g > 199 && r > 140 && r < 161 && b > 104 && b < 131;
    });
}

TEST_F(Demo, ReportsTheRunInAFewLinesAndWritesItsPictures) {
    const fs::path out = dir / "demo";
    const Result r = run("--demo " + out.string() + " --data-dir " + (dir / "d").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_LE(std::count(r.out.begin(), r.out.end(), '\n'), 20) << r.out;
    for (const char* says : {"level 1", "start line", "pick-up 1: a passenger gets in",
                             "crossings passed", "finish line"}) {
        EXPECT_NE(r.out.find(says), std::string::npos) << says << " in\n" << r.out;
    }
    // The fare and the cash are the run's own: they agree with each other.
    std::smatch fare, cash;
    ASSERT_TRUE(std::regex_search(r.out, fare,
                                  std::regex(R"(delivery 1: fare \$(\d+) \(\d+ x 2\), \d stars)")))
        << r.out;
    ASSERT_TRUE(std::regex_search(
        r.out, cash,
        std::regex(R"(result: finished, 1 passenger delivered, \$(\d+) earned, cash now \$\1)")))
        << r.out;
    EXPECT_EQ(fare[1], cash[1]);
    EXPECT_EQ(r.out.find("\"ev\""), std::string::npos) << "no JSON unless asked";
    for (const std::string& png :
         {DemoRun::mapPath(out.string()), DemoRun::trafficPath(out.string())}) {
        SCOPED_TRACE(png);
        EXPECT_NE(r.out.find(png), std::string::npos) << "its path is printed";
        ASSERT_TRUE(fs::exists(png));
        EXPECT_GT(fs::file_size(png), 10000u);
    }
    // The map is the road seen from above, not the home panel that covers it at first.
    EXPECT_EQ(skyPixels(DemoRun::mapPath(out.string())), 0);
}

TEST_F(Demo, TheLevelMapShowsTheRoadNotTheHomePanelNorAPatchOfGround) {
    fs::create_directories(dir);
    const fs::path map = dir / "map.png";
    // A later level: the home panel is up from the first frame.
    const Result r =
        run("--map " + map.string() + " --level 15 --data-dir " + (dir / "d").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(skyPixels(map), 0);
    // Nor a patch of the ground that covers only the screens around the level's start: the
    // whole road on plain grass (a few park lawns by the road share its green).
    EXPECT_LT(groundPixels(map), 2000);
}

TEST_F(Demo, TheTraceIsOneOptionAway) {
    const fs::path trace = dir / "trace.jsonl";
    fs::create_directories(dir);
    const Result r = run("--demo " + (dir / "demo").string() + " --data-dir " +
                             (dir / "d").string() + " --trace -",
                         "", "> " + trace.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("delivery 1: fare"), std::string::npos) << "the report moves aside";
    const std::string json = cs::test::fileBytes(trace);
    EXPECT_NE(json.find("\"ev\":\"summary\",\"result\":\"finished\""), std::string::npos);
    EXPECT_EQ(json.find("delivery 1"), std::string::npos);
}

TEST(DemoReport, SaysWhatMattersInOneLine) {
    struct Case {
        const char* trace;
        int crossings;
        const char* line; // empty: nothing to say
    };
    const Case cases[] = {
        {R"({"t":0.05,"ev":"line","tag":"Start"})", 0, "   0.1 s  start line: the car sets off"},
        {R"({"t":2.2667,"ev":"passenger","index":1,"state":"boarded"})", 2,
         "   2.3 s  pick-up 2: a passenger gets in  (2 crossings passed)"},
        {R"({"t":12.1,"ev":"fare","index":0,"base":20,"multiplier":3,"fare":60,)"
         R"("rating":"bad","stars":1})",
         1, "  12.1 s  delivery 1: fare $60 (20 x 3), 1 star (bad)  (1 crossing passed)"},
        {R"({"t":30,"ev":"traffic","what":"hit","crossing":4,"spawner":1})", 0,
         "  30.0 s  crash: traffic of crossing 4 hit the car"},
        {R"({"t":16.5,"ev":"line","tag":"Finish"})", 0, "  16.5 s  finish line"},
        {R"({"t":3,"ev":"passenger","index":0,"state":"riding"})", 0, ""},
        {R"({"t":3,"ev":"traffic","what":"spawn","crossing":0,"spawner":0})", 0, ""},
        {"not json", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        EXPECT_EQ(DemoRun::reportLine(c.trace, c.crossings), c.line);
    }
}

} // namespace
