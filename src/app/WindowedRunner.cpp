#include "app/WindowedRunner.h"

#include "app/GameSession.h"
#include "app/StopSignal.h"
#include "app/WindowedGame.h"
#include "platform/services/DesktopServices.h"

#include <cstdio>
#include <memory>

namespace cs {

int WindowedRunner::run() {
    StopSignal::install();
    auto session = std::make_unique<GameSession>(options_);
    std::string error;
    if (!session->open(error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    auto game = std::make_unique<WindowedGame>(session->engine());
    game->connectInput(session->services().input());
    game->reportScreenTo(session->services().screen());
    if (!game->open(error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    if (!options_.screenshot.empty()) {
        game->screenshot(options_.screenshotFile, options_.screenshotAt, true);
    }
    session->start();
    int code = game->run();
    const int signal = StopSignal::raised();
    session->summary(signal != 0 ? "stopped" : code == 0 ? "timeout" : "error");
    if (!session->closeTrace(error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        code = 1;
    }
    session->services().processEnding();
#if !defined(CURBSIDE_SANITIZED) && !defined(__SANITIZE_ADDRESS__)
    // Every store write is committed and the trace is closed: the window, its textures and
    // the rest go with the process, which the caller ends next, faster than taking them
    // down one by one. Sanitizer builds take the long way, so leaks are still found.
    static_cast<void>(game.release());
    static_cast<void>(session.release());
#endif
    return signal != 0 && code == 0 ? StopSignal::exitCode(signal) : code;
}

} // namespace cs
