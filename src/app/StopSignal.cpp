/*
 * Keeps the latest stop signal in a flag for the frame loop to poll, as a signal handler may
 * safely do little more than set a sig_atomic_t.
 */
#include "app/StopSignal.h"

#include <SDL.h>

#include <csignal>

namespace cs {

namespace {

volatile std::sig_atomic_t raisedSignal = 0;

extern "C" void onStopSignal(int signal) {
    raisedSignal = signal;
}

} // namespace

void StopSignal::install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int StopSignal::raised() {
    return static_cast<int>(raisedSignal);
}

} // namespace cs
