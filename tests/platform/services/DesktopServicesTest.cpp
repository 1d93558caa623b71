/*
 * Opens DesktopServices on a real engine and checks what it wires into engine.services(), what a
 * player's actions leave in the trace, and how it behaves when something cannot be opened. The
 * fixture gives each test a scratch directory for the database and the input script. The headless
 * test opens everything with open(); the windowed ones call openAllButSound() and then
 * openSound(), so that sound is decided in a second step. Both a failed open and the end of the
 * services must leave the engine's pointers null.
 */
#include "platform/services/DesktopServices.h"

#include "../core/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace cs {
namespace {

namespace fs = std::filesystem;

class DesktopServicesTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name keeps
        // the tests of one program apart. A process id can come round again, so leftovers under
        // the same name are removed first.
        dir = fs::temp_directory_path() /
              ("curbside-services-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(DesktopServicesTest, AHeadlessRunIsWiredSilentAndLaunchesNothing) {
    { std::ofstream(dir / "input.txt") << "0.1 hold\n0.5 release\n"; }
    DesktopServicesConfig c;
    c.databasePath = (dir / "progress.db").string();
    c.inputScript = (dir / "input.txt").string();
    c.consentDialogState = 1;
    std::vector<std::string> trace;
    engine.trace().capture([&](const std::string& l) { trace.push_back(l); });
    {
        // The inner scope ends the services while the engine lives on, which lets the checks after
        // it see what their destruction left behind.
        DesktopServices services(engine, c);
        std::string error;
        ASSERT_TRUE(services.open(error)) << error;
        const Services& s = engine.services();
        EXPECT_EQ(s.input, &services.input());
        EXPECT_EQ(s.audio, &services.audio());
        EXPECT_EQ(s.ads, &services.ads());
        EXPECT_EQ(s.gameService, &services.gameService());
        EXPECT_EQ(s.screen->width(), 1080);
        EXPECT_EQ(s.screen->height(), 1920);
        ASSERT_NE(services.script(), nullptr);

        // Starts at a value the config does not use, so the later check for 1 passes only if a
        // report arrived. Connecting after open() is early enough because the report waits for a
        // later frame.
        int state = -1;
        s.mediation->initialised.connect(
            [&](const MediationReport& r) { state = r.consentDialogState; });
        // The script holds at 0.1 and releases at 0.5, so 0.2 falls inside the hold and 0.6 after
        // the release.
        runUntil(0.2);
        EXPECT_TRUE(s.input->held()) << "the script drives the finger";
        runUntil(0.6);
        EXPECT_FALSE(s.input->held());
        EXPECT_EQ(state, 1);
        EXPECT_TRUE(services.script()->finished());

        EXPECT_TRUE(s.application->openAddress("https://example.com"));
        s.application->share("subject", "text");
        s.haptics->light();
        EXPECT_TRUE(s.audio->addClip("Button", std::vector<int16_t>(100, 1), 44100));
        EXPECT_TRUE(s.audio->play("Button", 0.5f));
    }
    EXPECT_EQ(engine.services().input, nullptr) << "nothing left pointing at the gone services";
    frames(1); // and no system left registered

    // Looks for a fragment in any captured line, so neither the other fields of a line nor the
    // order of the lines matters.
    auto has = [&](const std::string& part) {
        return std::any_of(trace.begin(), trace.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has(R"("ev":"open","address":"https://example.com","ok":true)"));
    EXPECT_TRUE(has(R"("ev":"share","subject":"subject","text":"text","copied":true)"));
    EXPECT_TRUE(has(R"("ev":"haptic","kind":"light")"));
    EXPECT_TRUE(has(R"("ev":"sound","name":"Button","volume":0.5)"));
    EXPECT_TRUE(has(R"("ev":"mediation","consentDialogState":1)"));
    EXPECT_TRUE(has(R"("ev":"touch","down":true)"));
}

// A player without the mixer library still gets a game: silent, with one line saying why.
TEST_F(DesktopServicesTest, AWindowedRunWithoutTheMixerLibraryPlaysOnSilent) {
    DesktopServicesConfig c;
    c.windowed = true;
    // A name that no loader will find makes the load fail in the same way whether or not the
    // machine has the mixer.
    c.mixerFile = "libcurbside-no-such-mixer.so.0";
    DesktopServices services(engine, c);
    std::string error;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(services.openAllButSound(error)) << error;
    services.openSound();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // A reverse search limited to position 0 is a test for the prefix. The loader's own reason
    // follows the bracket and differs between systems, so it is left out.
    EXPECT_EQ(printed.rfind("curbside: no sound: cannot load libcurbside-no-such-mixer.so.0 (", 0),
              0u)
        << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    // Cuts the 10 characters of "curbside: " from the front and the newline from the end, 11 in
    // all, so audioProblem() must hold the very text that was printed.
    EXPECT_EQ(services.audioProblem(), printed.substr(10, printed.size() - 11));
    EXPECT_FALSE(services.audio().needsSamples()) << "the silent backend";
    EXPECT_EQ(engine.services().audio, &services.audio());
    EXPECT_TRUE(services.audio().declareClip("Button"));
    EXPECT_TRUE(services.audio().play("Button", 1.0f));
}

// With the library, the windowed sound opens on the mixer, waiting for it if it is still
// being loaded.
TEST_F(DesktopServicesTest, AWindowedRunPlaysThroughTheMixerLoadedMeanwhile) {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    // SDL's dummy driver accepts sound without any hardware. With another driver the result would
    // depend on the machine, so the test is skipped instead of failed.
    if (driver == nullptr || std::string(driver) != "dummy") {
        GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
    }
    DesktopServicesConfig c;
    c.windowed = true;
    DesktopServices services(engine, c);
    std::string error;
    MixerLibrary::preload();
    ASSERT_TRUE(services.openAllButSound(error)) << error;
    services.openSound();
    EXPECT_EQ(services.audioProblem(), "");
    EXPECT_TRUE(services.audio().needsSamples()) << "the mixer's backend";
    EXPECT_TRUE(services.audio().addClip("Button", std::vector<int16_t>(100, 1), 44100));
    EXPECT_TRUE(services.audio().play("Button", 1.0f));
}

TEST_F(DesktopServicesTest, ABadScriptStopsTheRunWithItsLine) {
    { std::ofstream(dir / "input.txt") << "0.1 hold\n0.2 jump\n"; }
    DesktopServicesConfig c;
    c.inputScript = (dir / "input.txt").string();
    DesktopServices services(engine, c);
    std::string error;
    EXPECT_FALSE(services.open(error));
    // The first script line is valid and the second is not, so the message must carry line number
    // 2.
    EXPECT_NE(error.find("input.txt:2: unknown action 'jump'"), std::string::npos) << error;
    EXPECT_EQ(engine.services().input, nullptr);
}

} // namespace
} // namespace cs
