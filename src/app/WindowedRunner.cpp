#include "app/WindowedRunner.h"

#include "app/GameSession.h"
#include "app/WindowedGame.h"
#include "platform/services/DesktopServices.h"

#include <cstdio>

namespace cs {

int WindowedRunner::run() {
    GameSession session(options_);
    std::string error;
    if (!session.open(error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    WindowedGame game(session.engine());
    game.connectInput(session.services().input());
    game.reportScreenTo(session.services().screen());
    if (!game.open(error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    if (!options_.screenshot.empty()) {
        game.screenshot(options_.screenshotFile, options_.screenshotAt, true);
    }
    session.start();
    const int code = game.run();
    session.summary(code == 0 ? "timeout" : "error");
    return code;
}

} // namespace cs
