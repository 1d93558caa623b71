#include "app/WindowedRunner.h"

#include "app/GameSession.h"
#include "app/StopSignal.h"
#include "app/WindowedGame.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/render/SdlVideo.h"
#include "platform/services/DesktopServices.h"

#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

namespace cs {

int WindowedRunner::run() {
    StopSignal::install();
    // SDL's video start may fork a session-bus helper: no other thread may run by then, or
    // the child could inherit a lock one of them holds (the allocator's, under the
    // sanitizers) and never get past it.
    std::string videoError;
    if (!SdlVideo::acquire(videoError)) {
        std::fprintf(stderr, "curbside: %s\n", videoError.c_str());
        return 1;
    }
    auto session = std::make_unique<GameSession>(options_);
    auto game = std::make_unique<WindowedGame>(session->engine());
    // Opening the window mostly waits for the driver: meanwhile the data, the store and the
    // services are made ready on another thread. The sound and the rest join in on this
    // one, in the order a plain open takes.
    bool sessionOpen = false;
    std::string sessionError;
    auto openSession = [&] { sessionOpen = session->openAllButSound(sessionError); };
    std::thread opener;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    try {
        opener = std::thread(openSession);
    } catch (const std::system_error&) {
        // No thread to be had: opened here, before the window.
    }
#endif
    if (!opener.joinable()) {
        openSession();
    }
    auto finishSession = [&](std::string& error) {
        if (opener.joinable()) {
            opener.join();
        }
        if (!sessionOpen) {
            error = sessionError;
            return false;
        }
        session->finishOpening();
        game->connectInput(session->services().input());
        game->reportScreenTo(session->services().screen());
        return true;
    };
    // The sound mixer's library loads while the renderer opens, ready for the sound. Any
    // earlier, it would hold up the GL driver's libraries the window loads: one dynamic
    // loader serves both.
    const auto loadSoundLibrary = [] { MixerLibrary::preload(); };
    std::string error;
    const bool opened = game->open(error, finishSession, loadSoundLibrary);
    if (opener.joinable()) {
        opener.join(); // the window failed first
    }
    if (!opened || !sessionOpen) {
        const std::string& why = sessionOpen ? error : sessionError;
        std::fprintf(stderr, "curbside: %s\n", why.c_str());
        // Started from the desktop, a second game would otherwise just vanish: it says so on
        // screen (until the box is closed) and plays nothing.
        if (session->dataDirInUse()) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Curbside", why.c_str(),
                                     game->window().sdl());
        }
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
