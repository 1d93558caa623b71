#include "app/HeadlessRunner.h"

#include "app/GameSession.h"
#include "app/LevelMap.h"
#include "app/RoadDump.h"
#include "app/RunOutcome.h"
#include "app/WindowedGame.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/services/DesktopServices.h"
#include "platform/ui/EventSystem.h"
#include "road/GenerateRoad.h"

#include <cstdio>
#include <cstdlib>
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
} // namespace

int HeadlessRunner::run() {
    GameSession session(options_);
    std::string error;
    if (!session.open(error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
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
            std::fprintf(stderr, "curbside: the game scene did not start\n");
            return 1;
        }
        if (!RoadDump::write(*manager, options_.dumpRoad, error)) {
            std::fprintf(stderr, "curbside: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (!options_.map.empty()) {
        if (!LevelMap::render(session, options_.map, error)) {
            std::fprintf(stderr, "curbside: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // A screenshot needs drawing: an offscreen window on the same fixed clock.
    std::unique_ptr<WindowedGame> window;
    if (!options_.screenshot.empty()) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = std::make_unique<WindowedGame>(session.engine());
        window->connectInput(session.services().input());
        if (!window->open(error)) {
            std::fprintf(stderr, "curbside: %s\n", error.c_str());
            return 1;
        }
        window->screenshot(options_.screenshotFile, options_.screenshotAt, false);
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
    const double until = untilEnd ? 3600.0 : std::stod(options_.until);
    const ScriptedInput* script = session.services().script();
    while (engine.time().unscaledTime() + 1e-9 < until && !engine.quitRequested()) {
        if (untilEnd && script != nullptr && script->finished()) {
            break;
        }
        // The autopilot's run is over once the level is finished or lost, unless the
        // script still has taps to make.
        if (options_.autopilot && session.outcome().decided() &&
            (script == nullptr || script->finished())) {
            break;
        }
        if (window) {
            window->frame(engine.config().frameStep);
        } else {
            engine.tick();
        }
    }
    session.summary("timeout");
    return 0;
}

} // namespace cs
