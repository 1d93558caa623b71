#include "app/HeadlessRunner.h"

#include "app/DemoRun.h"
#include "app/GameSession.h"
#include "app/LevelMap.h"
#include "app/RoadDump.h"
#include "app/RunOutcome.h"
#include "app/StopSignal.h"
#include "app/WindowedGame.h"
#include "content/GameScenes.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/services/DesktopServices.h"
#include "platform/ui/EventSystem.h"
#include "road/GenerateRoad.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace cs {

namespace {
constexpr int kFramesToLevel = 10;

bool levelLaid() {
    const GameManager* manager = GameManager::Instance;
    const GenerateRoad* roads = manager != nullptr ? manager->RG.get() : nullptr;
    return roads != nullptr && !roads->gameObject().children().empty();
}

int failed(const std::string& error) {
    std::fprintf(stderr, "curbside: %s\n", error.c_str());
    return 1;
}

// The run's exit code once its own part is done: a stop signal or an unwritten trace
// overrides a success.
int finish(GameSession& session, int code) {
    std::string error;
    if (!session.closeTrace(error)) {
        code = failed(error);
    }
    if (const std::string lost = session.unsavedProgress(); !lost.empty() && code == 0) {
        code = failed(lost);
    }
    if (const int signal = StopSignal::raised(); signal != 0 && code == 0) {
        code = StopSignal::exitCode(signal);
    }
    return code;
}
} // namespace

namespace {

constexpr double kSoakLevelSeconds = 6.0;
constexpr double kSoakHoldFrom = 0.5;
constexpr double kSoakHoldUntil = 4.5;

// "VmHWM" (the peak so far) or "VmRSS" (now) of this process, in KiB; 0 if unknown.
long memoryKiB(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) {
        return 0;
    }
    char line[256];
    long kib = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kib = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return kib;
}

} // namespace

// Levels in a row: each plays a while with the finger held, then the level is advanced as
// the finish line would and the game scene reloads, as the level-end panel does.
int HeadlessRunner::soak(GameSession& session) {
    session.start();
    Engine& engine = session.engine();
    InputSystem& input = session.services().input();
    const int levels = options_.soakLevels;
    for (int n = 1; n <= levels && StopSignal::raised() == 0; ++n) {
        const double began = engine.time().unscaledTime();
        for (double t = 0.0; t + 1e-9 < kSoakLevelSeconds && StopSignal::raised() == 0;
             t = engine.time().unscaledTime() - began) {
            input.setScriptHold(t >= kSoakHoldFrom && t < kSoakHoldUntil);
            engine.tick();
        }
        input.setScriptHold(false);
        if (!levelLaid()) {
            std::fprintf(stderr, "curbside: soak level %d laid no road\n", n);
            return 1;
        }
        const int stored = session.store().getInt(ProgressKeys::CurrentLevel);
        if (n == 10 || n == levels) {
            std::printf("soak: level %d of %d (stored level %d): peak memory %ld KiB, now %ld "
                        "KiB\n",
                        n, levels, stored, memoryKiB("VmHWM"), memoryKiB("VmRSS"));
            std::fflush(stdout);
        }
        session.store().addInt(ProgressKeys::CurrentLevel, 1);
        if (n < levels) {
            engine.scenes().load(GameScenes::kGame);
        }
    }
    return 0;
}

int HeadlessRunner::run() {
    StopSignal::install();
    GameSession session(options_);
    std::string error;
    if (!session.open(error)) {
        return failed(error);
    }
    if (StopSignal::raised() != 0) {
        return finish(session, 0);
    }
    if (!options_.dumpRoad.empty()) {
        if (options_.level > 0) {
            session.store().setInt("CurrentLevel", options_.level);
        }
        // The game scene lays the road as it starts, a frame or two in.
        session.start();
        Engine& engine = session.engine();
        for (int frame = 0; frame < kFramesToLevel && !levelLaid(); ++frame) {
            engine.tick();
        }
        const GameManager* manager = GameManager::Instance;
        if (manager == nullptr) {
            return finish(session, failed("the game scene did not start"));
        }
        return finish(session,
                      RoadDump::write(*manager, options_.dumpRoad, error) ? 0 : failed(error));
    }
    if (options_.soakLevels > 0) {
        const int code = soak(session);
        session.summary(StopSignal::raised() != 0 ? "stopped" : "timeout");
        return finish(session, code);
    }
    if (!options_.demo.empty()) {
        return finish(session, DemoRun(options_).run(session));
    }
    if (!options_.map.empty()) {
        return finish(session, LevelMap::render(session, options_.map, error) ? 0 : failed(error));
    }
    // A screenshot needs drawing: an offscreen window on the same fixed clock.
    std::unique_ptr<WindowedGame> window;
    if (!options_.screenshot.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowedGameConfig config;
        config.window.width = options_.windowWidth;
        config.window.height = options_.windowHeight;
        window = std::make_unique<WindowedGame>(session.engine(), config);
        window->connectInput(session.services().input());
        window->reportScreenTo(session.services().screen());
        if (!window->open(error)) {
            return finish(session, failed(error));
        }
        if (options_.shotAfter.empty()) {
            window->screenshot(options_.screenshotFile, options_.screenshotAt, false,
                               options_.screenshotUnscaled);
        } else {
            // The moment is set by the run itself: the first line that says it. Only that
            // frame is drawn.
            window->renderSystem().drawEachFrame = false;
            WindowedGame* shooter = window.get();
            Engine& engine = session.engine();
            session.engine().trace().capture([this, shooter, &engine](const std::string& line) {
                if (!shotCued_ && line.find(options_.shotAfter) != std::string::npos) {
                    shotCued_ = true;
                    shooter->screenshot(options_.screenshotFile,
                                        engine.time().unscaledTime() + options_.screenshotAt, true,
                                        true);
                }
            });
        }
    }
    // Scripted taps reach the interface as a finger would (a window brings its own).
    std::unique_ptr<EventSystem> events;
    if (!window) {
        events = std::make_unique<EventSystem>(session.engine().world());
        events->listenTo(session.services().input());
    }
    session.start();
    Engine& engine = session.engine();
    // Unscaled time: a paused game (time scale 0) must still reach the limit.
    const bool untilEnd = options_.until == "end";
    // "end" has no time limit of its own: the script's last action always comes, as
    // unscaled time runs on while the game is paused.
    const double until =
        untilEnd ? std::numeric_limits<double>::infinity() : std::stod(options_.until);
    const ScriptedInput* script = session.services().script();
    while (engine.time().unscaledTime() + 1e-9 < until && !engine.quitRequested() &&
           StopSignal::raised() == 0) {
        if (untilEnd && (script == nullptr || script->finished())) {
            break;
        }
        // The autopilot's run is over once the level is finished or lost, unless the
        // script still has taps to make or a picture waits for its moment.
        if (options_.autopilot && session.outcome().decided() &&
            (script == nullptr || script->finished()) && options_.shotAfter.empty()) {
            break;
        }
        // A late autopilot takes the finger as the script left it, seeing the road afresh.
        if (options_.autopilotFrom > 0.0 &&
            engine.time().unscaledTime() + 1e-9 >= options_.autopilotFrom) {
            session.startAutopilot();
        }
        if (window) {
            // The window ends its loop when it is closed: so does the run.
            if (!window->frame(engine.config().frameStep)) {
                break;
            }
        } else {
            engine.tick();
        }
    }
    session.summary(StopSignal::raised() != 0 ? "stopped" : "timeout");
    int code = 0;
    if (window && !options_.shotAfter.empty() && !shotCued_) {
        return finish(session, failed("no trace line held \"" + options_.shotAfter +
                                      "\"; nothing was written to " + options_.screenshotFile));
    }
    if (window && StopSignal::raised() == 0 && !window->screenshotTaken(error)) {
        code = failed(error);
    }
    return finish(session, code);
}

} // namespace cs
