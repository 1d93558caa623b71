/*
 * Checks how the game opens web addresses, shares text and quits on a desktop, and how programs
 * are started. Most tests give DesktopApplication a launcher that records argument lists instead
 * of starting anything, then look at that record, the log lines and the engine's trace. The last
 * one starts real child processes through SpawnLauncher and polls for their effects, as a child
 * runs in its own time.
 */
#include "platform/services/DesktopApplication.h"

#include "../core/EngineFixture.h"
#include "platform/services/RecordingLauncher.h"
#include "platform/services/SpawnLauncher.h"
#include "platform/services/WebAddress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace cs {
namespace {

class ApplicationTest : public test::EngineTest {
protected:
    ApplicationTest() : app(engine, launcher) {
        // The line arrives as a view, so it is copied into a string that can outlive the call.
        engine.log().addSink([this](std::string_view l) { logLines.emplace_back(l); });
    }
    // Must stay above app: members are built in the order they are declared, and app is
    // constructed with this launcher.
    RecordingLauncher launcher;
    DesktopApplication app;
    std::vector<std::string> logLines;
};

TEST_F(ApplicationTest, RefusesEverythingButWebAddressesWithoutLaunching) {
    // Other schemes come first, then addresses lacking a scheme or a host, then forbidden bytes
    // and excess length. The explicit 22 counts 20 characters of address, the zero byte and the x;
    // without it the string would end at the zero and be an ordinary address.
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript://%0aalert(1)",
        "market://details?id=com.curbside.game",
        "mailto:someone@example.com",
        "ftp://example.com/file",
        "",
        "example.com",
        "//example.com",
        "-https://example.com",
        "https:",
        "https:/example.com",
        "https://",
        "https:///path",
        "https://user@/path",
        "https://example.com/a b",
        " https://example.com",
        "https://example.com/\n--new-window",
        "https://example.com/\t",
        "https://example.com/\x7f",
        "https://exa\xc2\x85mple.com",
        std::string("https://example.com/\0x", 22),
        "https://example.com/" + std::string(3000, 'a'),
    };
    for (const std::string& a : refused) {
        SCOPED_TRACE(WebAddress::printable(a));
        logLines.clear();
        EXPECT_FALSE(app.openAddress(a));
        ASSERT_EQ(logLines.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this means
        // "begins with".
        EXPECT_EQ(logLines[0].rfind("open address refused (", 0), 0u) << logLines[0];
        for (char c : logLines[0]) {
            // Plain char may be signed; without the cast, bytes from 0x80 up would count as
            // negative and fail.
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a control byte reached the log";
        }
    }
    // The list is never cleared in the loop, so this covers all the refused addresses at once.
    EXPECT_TRUE(launcher.launched.empty());
}

TEST_F(ApplicationTest, HandsWebAddressesToTheLauncherUnchanged) {
    const std::string passed[] = {
        "https://example.com/game?id=com.curbside.game&x=$(rm${IFS}-rf${IFS}~)`id`;|<>'\"#top",
        "http://example.com",
        "HTTPS://EXAMPLE.COM/Path",
        "https://user:pw@example.com:8080/",
        "https://example.com/caf\xc3\xa9",
    };
    for (const std::string& a : passed) {
        SCOPED_TRACE(a);
        launcher.launched.clear();
        EXPECT_TRUE(app.openAddress(a));
        ASSERT_EQ(launcher.launched.size(), 1u);
        // The address is one argument of its own, not part of a command line, which is why quotes,
        // spaces' worth of shell signs and $() come through unchanged.
        EXPECT_EQ(launcher.launched[0], (std::vector<std::string>{"xdg-open", a}));
    }
    // Success is silent: nothing was logged for any address in the loop.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ApplicationTest, ALauncherThatFailsIsReportedAndTraced) {
    std::vector<std::string> trace;
    engine.trace().capture([&](const std::string& l) { trace.push_back(l); });
    // Makes the recording launcher fail, and its reason must appear at the end of the log line.
    launcher.succeed = false;
    EXPECT_FALSE(app.openAddress("https://example.com"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "could not open https://example.com: launching is switched off");
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.back().find(R"("ev":"open","address":"https://example.com","ok":false)"),
              std::string::npos)
        << trace.back();
}

TEST_F(ApplicationTest, ShareCopiesTheTextAndRaisesAToast) {
    std::string copied;
    bool clipboardWorks = true;
    app.setClipboard([&](const std::string& t) {
        copied = t;
        return clipboardWorks;
    });
    std::vector<std::string> toasts;
    app.toast.connect([&](const std::string& m) { toasts.push_back(m); });
    // Only the second argument, the text, reaches the clipboard.
    app.share("Hi! Play Curbside Game....", "Hi! Play Curbside.... /n https://example.com/x");
    EXPECT_EQ(copied, "Hi! Play Curbside.... /n https://example.com/x");
    // The clipboard function's return value decides which toast is raised, so the second share
    // reports failure.
    clipboardWorks = false;
    app.share("s", "t");
    EXPECT_EQ(toasts, (std::vector<std::string>{DesktopApplication::kCopiedMessage,
                                                DesktopApplication::kNotCopiedMessage}));
}

TEST_F(ApplicationTest, QuitAsksTheEngine) {
    EXPECT_FALSE(engine.quitRequested());
    app.quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(SpawnLauncherTest, ArgumentsReachTheProgramVerbatimWithoutAShell) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart; the folder is emptied first in case
    // an earlier process had the same id.
    const fs::path dir =
        fs::temp_directory_path() / ("curbside-spawn-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A shell would run the touch and make "b"; without one, cp makes a file of that name.
    const std::string odd = (dir / "a; touch b $(touch c)").string();
    SpawnLauncher launcher;
    std::string error;
    ASSERT_TRUE(launcher.launch({"cp", "/dev/null", odd}, error)) << error;
    // Waits up to 200 * 10 ms = 2 seconds, since launch may return before cp has made the file.
    for (int i = 0; i < 200 && !fs::exists(odd); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(fs::exists(odd));
    EXPECT_FALSE(fs::exists(dir / "b"));
    EXPECT_FALSE(fs::exists(dir / "c"));
    // A finished child keeps counting as running until it is collected, so the loop has to call
    // collectFinished itself.
    for (int i = 0; i < 200 && launcher.running() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        launcher.collectFinished();
    }
    EXPECT_EQ(launcher.running(), 0u) << "finished children are collected";

    // A program that cannot be found is reported by launch itself, by name, rather than lost in
    // the child.
    EXPECT_FALSE(launcher.launch({"curbside-no-such-program"}, error));
    EXPECT_NE(error.find("curbside-no-such-program"), std::string::npos);
    // An empty list names no program to start.
    EXPECT_FALSE(launcher.launch({}, error));
    fs::remove_all(dir);
}

} // namespace
} // namespace cs
