#pragma once

#include "platform/input/Input.h"

namespace cs {

/// Input whose state tests set directly; pointer events are sent with the signals.
class FakeInput final : public Input {
public:
    bool down = false;
    bool pressed = false;
    bool released = false;
    bool back = false;

    bool held() const override { return down; }
    bool pressedThisFrame() const override { return pressed; }
    bool releasedThisFrame() const override { return released; }
    bool backPressed() const override { return back; }

    /// Puts the finger down or lifts it, setting this frame's edge.
    void setDown(bool on) {
        pressed = on && !down;
        released = !on && down;
        down = on;
    }
    /// Ends the frame: edges and the back key clear.
    void nextFrame() {
        pressed = false;
        released = false;
        back = false;
    }
};

} // namespace cs
