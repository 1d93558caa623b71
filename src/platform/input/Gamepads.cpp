/*
 * Keeps a list of open SDL controllers in step with device events, one entry per instance id. Each
 * entry holds one SDL reference, given back on removal, in closeAll or on destruction.
 */
#include "platform/input/Gamepads.h"

#include <algorithm>

namespace cs {

Gamepads::~Gamepads() {
    closeAll();
}

void Gamepads::closeAll() {
    for (const Pad& p : pads_) {
        SDL_GameControllerClose(p.controller);
    }
    pads_.clear();
}

void Gamepads::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // cdevice.which is a device index here, an instance id in every other event.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (c == nullptr) {
            return;
        }
        // Removal events carry the instance id, so that is stored rather than the device index.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        const bool known =
            std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
        if (known) {
            SDL_GameControllerClose(c); // opening again only added a reference
        } else {
            pads_.push_back({id, c});
        }
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        for (auto it = pads_.begin(); it != pads_.end(); ++it) {
            if (it->id == e.cdevice.which) {
                SDL_GameControllerClose(it->controller);
                pads_.erase(it);
                // The erase invalidates the iterator, so the loop must stop here.
                break;
            }
        }
    }
}

bool Gamepads::rumble(float low, float high, uint32_t milliseconds) {
    auto strength = [](float v) {
        // Adding 0.5 rounds to nearest: 0.5 becomes 32768, and 1.0 gives 65535.5, cut to 65535.
        return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f);
    };
    bool any = false;
    for (const Pad& p : pads_) {
        // |= does not short-circuit, so one success still lets the remaining pads rumble.
        any |= SDL_GameControllerRumble(p.controller, strength(low), strength(high),
                                        milliseconds) == 0;
    }
    return any;
}

} // namespace cs
