#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace cs {

/// The game controllers plugged in: opened as SDL announces them, closed when they go.
/// The input reads their buttons; haptics rumble them.
class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    /// Opens and closes controllers on SDL's device added and removed events.
    void handleEvent(const SDL_Event& e);
    int count() const { return static_cast<int>(pads_.size()); }
    /// Rumbles every open controller; strengths in [0, 1]. False when none could.
    bool rumble(float low, float high, uint32_t milliseconds);
    void closeAll();

private:
    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    std::vector<Pad> pads_;
};

} // namespace cs
