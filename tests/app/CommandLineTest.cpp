// Option checks and exit codes that tell the truth about what was written.
#include "RunBinary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using cs::test::Result;
using cs::test::run;
using CommandLine = cs::test::RunTest;

// Each command line must exit non-zero, name the option or path at fault and leave `dir`
// uncreated, so a bad value has to be caught before the data directory is made.
TEST_F(CommandLine, BadValuesAreRefusedBeforeAnythingIsCreated) {
    struct Case {
        std::string args;
        std::string says;
    };
    // Values just past a limit sit beside plain nonsense: 1e999 is too large for a double, and
    // 18446744073709551616 is 2^64, one more than a 64-bit unsigned number holds. The run after
    // the loop takes 2^64 - 1 and must succeed.
    const Case cases[] = {
        {"--headless --until inf", "--until"},
        {"--headless --until nan", "--until"},
        {"--headless --until 1e999", "--until"},
        {"--headless --until 1 --screenshot shot.png@inf", "--screenshot"},
        {"--headless --until 1 --screenshot shot.png@-1", "--screenshot"},
        {"--headless --until 1 --seed -1", "--seed"},
        {"--headless --until 1 --seed 18446744073709551616", "--seed"},
        {"--headless --until 1 --seed 12x", "--seed"},
        {"--until 1", "--until only applies to --headless runs"},
        {"--headless --until 1 --data-dir ''", "--data-dir"},
        {"progress show --data-dir ''", "--data-dir"},
        {"--headless --until 1 --trace /no/such/folder/t.jsonl", "/no/such/folder"},
        {"--headless --until 1 --screenshot /no/such/folder/s.png@0.5", "/no/such/folder"},
        {"--map /no/such/folder/map.png", "/no/such/folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A directory left by an earlier case would fail the existence check below for the wrong
        // reason.
        fs::remove_all(dir);
        // A case that tests `--data-dir ''` gets no second `--data-dir`, which could hide the
        // empty value.
        const bool ownDataDir = c.args.find("--data-dir") == std::string::npos;
        const Result r = run(c.args + (ownDataDir ? " --data-dir " + dir.string() : ""));
        EXPECT_NE(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(dir)) << "created the data directory";
    }
    // The largest seed is a seed.
    EXPECT_EQ(
        run("--headless --until 0.1 --seed 18446744073709551615 --data-dir " + dir.string()).code,
        0);
}

// These arguments are well formed; the failure comes when the output is written. On Linux every
// write to /dev/full fails as if the disk were full, and `>&-` hands the program a closed standard
// output. The last case asks for a picture at 5 s of a run that ends at 1 s, which must count as a
// failure too.
TEST_F(CommandLine, OutputThatCouldNotBeWrittenFailsTheRun) {
    struct Case {
        std::string args;
        // When this is set, the message looked for has to arrive by another stream.
        std::string redirect; // of standard output
        std::string says;
    };
    const std::string shot = (dir / "shot.png").string();
    const Case cases[] = {
        {"--headless --until 1 --screenshot /dev/full@0.5", "", "cannot write /dev/full"},
        {"--headless --until 1 --trace /dev/full", "", "cannot write the trace"},
        {"--headless --until 1 --trace -", ">/dev/full", "cannot write the trace"},
        {"--headless --until 1 --trace -", ">&-", "cannot write the trace"},
        {"--headless --dump-road -", ">/dev/full", "cannot write the road dump"},
        {"--map /dev/full", "", "cannot write /dev/full"},
        {"--gallery /dev/full", "", "cannot write /dev/full"},
        {"progress show", ">/dev/full", "cannot write the progress"},
        {"--version", ">/dev/full", "cannot write to standard output"},
        {"--help", ">/dev/full", "cannot write to standard output"},
        {"progress --help", ">/dev/full", "cannot write to standard output"},
        {"--headless --until 1 --screenshot " + shot + "@5", "", "was never reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " " + c.redirect);
        const Result r = run(c.args + " --data-dir " + dir.string(), "", c.redirect);
        EXPECT_NE(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    EXPECT_FALSE(fs::exists(shot));
}

TEST_F(CommandLine, EveryRefusalIsOneLineWithTheGamesPrefixAndExitCode) {
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        // An empty value after '=' takes nothing from the next argument.
        {"--headless --until 1 --trace= --bogus", "--trace= needs a value"},
        {"--headless --until 1 --data-dir= elsewhere", "--data-dir= needs a value"},
        {"--headless --until 1 --bogus", "--bogus"},
        {"--headless --until 1 --level 0", "--level"},
        {"--headless --until 1 --ads sometimes", "--ads"},
        {"--headless --until 1 --input /no/such/script", "/no/such/script"},
        {"--headless --until 1 extra", "extra"},
        {"progress", "action"},
        {"progress frob", "frob"},
        {"--until end --headless", "--input"},
        {"--autopilot-from 3", "--autopilot-from only applies to --headless runs"},
        {"--headless --autopilot-from -1", "--autopilot-from"},
    };
    // The command changes into `dir` first, so it must exist; the data directory is therefore `d`
    // inside it, whose absence can still be checked.
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The data directory goes in front so that nothing follows the case's own words:
        // `progress` without an action really ends the line.
        const Result r =
            run("--data-dir " + (dir / "d").string() + " " + c.args, "cd " + dir.string() + " &&");
        EXPECT_EQ(r.code, 2) << r.out;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(r.out.rfind("curbside: ", 0), 0u) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        // Had an empty `--trace=` or `--data-dir=` swallowed the next argument, a file or folder
        // of that name could appear here, in the working directory.
        EXPECT_FALSE(fs::exists(dir / "--bogus"));
        EXPECT_FALSE(fs::exists(dir / "elsewhere"));
        EXPECT_FALSE(fs::exists(dir / "d"));
    }
    const Result version = run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("curbside ", 0), 0u) << version.out;
}

TEST_F(CommandLine, UntilEndRunsTheWholeScriptHoweverLong) {
    // A script past an hour: its last tap is made, and the run ends with it.
    fs::create_directories(dir);
    const fs::path script = dir / "long.txt";
    std::ofstream(script) << "4000 tap 10 10\n";
    const Result r = run("--headless --until end --input " + script.string() +
                         " --trace - --data-dir " + (dir / "d").string());
    // Shows only the last 2000 characters of a long trace; the size test keeps the unsigned
    // subtraction from wrapping on a short one.
    EXPECT_EQ(r.code, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    const size_t summary = r.out.find("\"ev\":\"summary\"");
    ASSERT_NE(summary, std::string::npos);
    // Searching from the summary onwards keeps an earlier event from matching.
    EXPECT_NE(r.out.find("\"time\":4000", summary), std::string::npos)
        << r.out.substr(summary, 200);
}

TEST_F(CommandLine, MapAndRoadDumpRunHeadlessWithoutBeingAsked) {
    const fs::path map = dir / "map.png";
    const fs::path dump = dir / "road.json";
    fs::create_directories(dir);
    const Result r = run("--map " + map.string() + " --data-dir " + (dir / "d").string());
    EXPECT_EQ(r.code, 0) << r.out;
    // `file_size` throws if the file is missing, so this checks that it exists as well as that it
    // is not nearly empty.
    EXPECT_GT(fs::file_size(map), 1000u);
    const Result d = run("--dump-road " + dump.string() + " --data-dir " + (dir / "d").string());
    EXPECT_EQ(d.code, 0) << d.out;
    EXPECT_GT(fs::file_size(dump), 100u);
}

} // namespace
