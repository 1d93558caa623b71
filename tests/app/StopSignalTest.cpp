// SIGTERM and SIGINT end every kind of run promptly, with the store closed and the trace
// complete.
#include "../platform/store/IntegrityCheck.h"
#include "RunBinary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cs::test::fileBytes;
using StopSignal = cs::test::RunTest;

pid_t spawn(const std::vector<std::string>& args) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The pointers borrow the strings in args. That is enough, because execv copies them into
        // the new program image before the old one goes.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(CURBSIDE_BINARY));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(CURBSIDE_BINARY, argv.data());
        ::_exit(127);
    }
    return child;
}

// Waits for the child to end; -1 if it is still running after `seconds`.
int waitFor(pid_t child, double seconds, int& status) {
    // Polls every 20 ms without blocking. A return of 0 means the child has been reaped and status
    // is filled in, so the caller must not wait for it again. After -1 the child is still the
    // caller's to end and reap.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// Each case takes a child through the same steps: start it, wait until the trace names the game
// scene, send the signal, then check the exit status, the last trace record and the database file.
TEST_F(StopSignal, EveryModeEndsPromptlyAndCleanly) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int signal;
    };
    const Case cases[] = {
        {"headless", {"--headless", "--until", "100000"}, SIGTERM},
        {"headless with a screenshot",
         {"--headless", "--until", "100000", "--screenshot"},
         SIGTERM},
        {"headless, interrupted", {"--headless", "--until", "100000"}, SIGINT},
        {"windowed", {}, SIGTERM},
        {"windowed, interrupted", {}, SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path trace = dir / "trace.jsonl";
        std::vector<std::string> args = c.args;
        // The table can't hold the screenshot path, as it depends on the fixture's directory. A
        // trailing option marks the cases that need it, and its value is added here.
        if (!args.empty() && args.back() == "--screenshot") {
            args.push_back((dir / "never.png").string() + "@100000");
        }
        args.insert(args.end(), {"--data-dir", (dir / "d").string(), "--trace", trace.string()});
        const pid_t child = spawn(args);
        // fork gives -1 on failure, and kill with -1 would signal every process this user may
        // signal. The test has to stop before that.
        ASSERT_GT(child, 0);
        // Signalled once the game scene runs.
        int status = 0;
        bool running = false;
        // Allows at least 20 s for the start: 1000 looks, 20 ms apart. The loop ends as soon as
        // the scene shows up.
        for (int i = 0; i < 1000 && !running; ++i) {
            running = fileBytes(trace).find("\"name\":\"Game\"") != std::string::npos;
            if (!running) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        ASSERT_TRUE(running) << fileBytes(trace);
        ::kill(child, c.signal);
        // FAIL leaves the test at once, so a child that overstays is killed and reaped first and
        // doesn't outlive the test.
        if (waitFor(child, 10.0, status) != 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "still running 10 s after the signal";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the game";
        // The shell's convention for a signal: 143 for SIGTERM (15) and 130 for SIGINT (2).
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        const std::string lines = fileBytes(trace);
        // Finds the start of the last record. Searching from there means that a summary followed
        // by further records does not count.
        const size_t last = lines.rfind("{\"t\"");
        ASSERT_NE(last, std::string::npos);
        EXPECT_NE(lines.find("\"ev\":\"summary\",\"result\":\"stopped\"", last), std::string::npos)
            << lines.substr(last);
        // A final newline shows that the last record was written to its end.
        EXPECT_EQ(lines.back(), '\n');
        // Closed cleanly: no journal left behind, and the file is whole.
        EXPECT_FALSE(fs::exists(dir / "d" / "progress.db-journal"));
        EXPECT_EQ(cs::test::integrityCheck((dir / "d" / "progress.db").string()), "ok");
    }
}

} // namespace
