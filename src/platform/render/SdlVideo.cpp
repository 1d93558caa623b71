/*
 * Starts SDL video, SDL_image and SDL_ttf in that order on the first acquire() and remembers the
 * outcome for later calls.
 */
#include "platform/render/SdlVideo.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace cs {

bool SdlVideo::acquire(std::string& error) {
    static bool started = false;
    static std::string failure;
    if (started) {
        return true;
    }
    // A failed start is not tried again: later callers get the first message.
    if (!failure.empty()) {
        error = failure;
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = std::string("cannot start SDL video: ") + SDL_GetError();
        error = failure;
        return false;
    }
    // Keeps the GL driver loaded for the process even when the last window goes.
    SDL_GL_LoadLibrary(nullptr);
    // IMG_Init() returns the formats that are ready, so the PNG bit is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        failure = std::string("cannot start SDL_image for PNG: ") + IMG_GetError();
        error = failure;
        return false;
    }
    // SDL_ttf may already be running, and then it is not started a second time.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        failure = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        error = failure;
        return false;
    }
    started = true;
    return true;
}

} // namespace cs
