/*
 * Exercises the built binary end to end through its exit code, printed output, trace and stored
 * progress. Trace text is searched as plain strings rather than parsed, so the checks depend on
 * the exact order and spacing of the fields. Tests of damaged input plant the bad file first, then
 * expect a failing exit code and a message that names the problem.
 */
#include "RunBinary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using cs::test::Result;
using cs::test::run;
using HeadlessRun = cs::test::RunTest;

TEST_F(HeadlessRun, TraceShowsStartThenGameSceneAndASummary) {
    const Result r = run("--headless --until 1 --trace - --data-dir " + dir.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"f\":0,\"ev\":\"scene\",\"index\":0,\"name\":\"Start\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"f\":1,\"ev\":\"scene\",\"index\":1,\"name\":\"Game\""),
              std::string::npos)
        << r.out;
    // Records begin with {"t", so the last match is the final record; searching from there
    // requires the summary to close the trace.
    const size_t last = r.out.rfind("{\"t\"");
    ASSERT_NE(last, std::string::npos);
    EXPECT_NE(r.out.find("\"ev\":\"summary\",\"result\":\"timeout\"", last), std::string::npos)
        << r.out;
}

TEST_F(HeadlessRun, LevelIsStoredAndVisibleToTheStandardClientAndProgressShow) {
    ASSERT_EQ(run("--headless --level 7 --until 0.1 --data-dir " + dir.string()).code, 0);
    const Result q = {0, ""};
    // Reads the database through the sqlite3 command, which must be on the PATH. The deleter
    // closes the pipe even when an ASSERT leaves the test early. The command's default output
    // joins columns with "|", hence "CurrentLevel|7".
    std::unique_ptr<FILE, int (*)(FILE*)> p(
        ::popen(("sqlite3 " + (dir / "progress.db").string() +
                 " \"SELECT key, value FROM progress WHERE key = 'CurrentLevel'\"")
                    .c_str(),
                "r"),
        ::pclose);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, p.get()), nullptr);
    EXPECT_EQ(std::string(line), "CurrentLevel|7\n");
    (void)q;

    const Result show = run("progress show --data-dir " + dir.string());
    EXPECT_EQ(show.code, 0);
    EXPECT_NE(show.out.find("CurrentLevel = 7"), std::string::npos) << show.out;

    const Result reset = run("progress reset --data-dir " + dir.string());
    EXPECT_EQ(reset.code, 0);
    EXPECT_FALSE(fs::exists(dir / "progress.db"));
}

TEST_F(HeadlessRun, SoakPlaysLevelsInARowReloadingTheGameScene) {
    fs::create_directories(dir);
    const Result r = run("--soak 12 --trace " + (dir / "t.jsonl").string() + " --data-dir " +
                         (dir / "d").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("soak: level 10 of 12 (stored level 10): peak memory "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("soak: level 12 of 12 (stored level 12): peak memory "), std::string::npos)
        << r.out;
    const std::string trace = cs::test::fileBytes(dir / "t.jsonl");
    size_t loads = 0;
    for (size_t at = trace.find("\"name\":\"Game\""); at != std::string::npos;
         at = trace.find("\"name\":\"Game\"", at + 1)) {
        ++loads;
    }
    EXPECT_EQ(loads, 12u); // the first load and one after each level but the last
    // Finishing level 12 stores 13 as the next level, although the soak does not go on to load it.
    EXPECT_NE(trace.find("\"key\":\"CurrentLevel\",\"value\":13"), std::string::npos);
}

TEST_F(HeadlessRun, SameSeedGivesTheSameTraceApartFromRealTime) {
    // Cuts out each "rt" field up to and including its comma, so {"t":1,"rt":5,"f":2} becomes
    // {"t":1,"f":2}. It relies on a comma after the value, so "rt" must not be the last field of a
    // record.
    auto strip = [](std::string s) {
        std::string out;
        size_t pos = 0;
        while (true) {
            const size_t rt = s.find("\"rt\":", pos);
            if (rt == std::string::npos) {
                out += s.substr(pos);
                break;
            }
            out += s.substr(pos, rt - pos);
            pos = s.find(',', rt) + 1;
        }
        return out;
    };
    const std::string args = "--headless --seed 5 --until 2 --trace - --data-dir ";
    // Separate data directories keep progress stored by the first run from changing the second.
    const Result a = run(args + (dir / "a").string());
    const Result b = run(args + (dir / "b").string());
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(strip(a.out), strip(b.out));
}

TEST_F(HeadlessRun, BadInputFailsClearly) {
    struct Case {
        std::string args;
        std::string says;
    };
    fs::create_directories(dir);
    {
        // Plain text under the database's name serves as the damaged store; the scope closes the
        // file before the rows run.
        FILE* f = std::fopen((dir / "progress.db").c_str(), "w");
        std::fputs("not a database", f);
        std::fclose(f);
    }
    // The first three rows fail on their options alone; the fourth has good options and fails on
    // the planted file.
    const Case cases[] = {
        {"--headless --until soon", "number of seconds"},
        {"--headless --level 0", "--level"},
        {"--bogus", "bogus"},
        {"--headless --until 0.1 --data-dir " + dir.string(), "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = run(c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    const Result v = run("--version");
    EXPECT_EQ(v.code, 0);
    EXPECT_NE(v.out.find("curbside "), std::string::npos);
}

} // namespace

namespace {

TEST_F(HeadlessRun, BrokenDataFileStopsTheGameWithFileFieldAndValue) {
    // A copy of the shipped assets with one bad colour.
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    // The data is a real copy because the palette gets edited, while the sprites stay unchanged
    // and a link is enough.
    fs::copy(std::string(CURBSIDE_SOURCE_DIR) + "/assets/data", assets / "data",
             fs::copy_options::recursive);
    fs::create_directory_symlink(std::string(CURBSIDE_SOURCE_DIR) + "/assets/sprites",
                                 assets / "sprites");
    const fs::path palette = assets / "data" / "palette.json";
    std::string text;
    {
        FILE* f = std::fopen(palette.c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            text.append(buf, n);
        }
        std::fclose(f);
    }
    const size_t hash = text.find("\"#");
    ASSERT_NE(hash, std::string::npos);
    // Nine characters cover two quotes, the hash and six digits, so one whole colour is swapped
    // for text of the same length and the JSON stays well formed. Z is not a hexadecimal digit,
    // which makes the value bad.
    text.replace(hash, 9, "\"#12345Z\"");
    {
        FILE* f = std::fopen(palette.c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // The second argument sets an environment variable for the run, pointing the binary at the
    // edited copy.
    const Result r = run("--headless --until 0.1 --data-dir " + (dir / "d").string(),
                         "CURBSIDE_ASSETS=" + assets.string());
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find("palette.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("#12345Z"), std::string::npos) << r.out;
}

} // namespace
