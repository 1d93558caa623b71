#pragma once

#include "platform/core/Signal.h"
#include "platform/math/Vec2.h"

#include <string_view>

namespace cs {

/// One pointer position in window pixels (drawable pixels, origin top-left, y down). The
/// interface maps it into its canvas; the mouse is pointer 0, fingers count from 1.
struct PointerSample {
    int pointerId = 0;
    Vec2 position;
};

/// The player's finger as the game reads it: one press state gathered from every source,
/// the back key, and pointer events for the interface. Values hold for a whole frame.
class Input {
public:
    virtual ~Input() = default;

    /// A finger (or the mouse button, Space/Up, a gamepad's A) is down this frame.
    virtual bool held() const = 0;
    /// The finger went down since the previous frame (also for a press released at once).
    virtual bool pressedThisFrame() const = 0;
    /// The finger was lifted since the previous frame.
    virtual bool releasedThisFrame() const = 0;
    /// The device's back key was pressed since the previous frame.
    virtual bool backPressed() const = 0;
    /// A named shortcut (a key, or a script's line of that name) was used since the
    /// previous frame.
    virtual bool shortcutPressed(std::string_view /*name*/) const { return false; }

    /// Emitted at the start of the frame, in the order the events happened.
    Signal<const PointerSample&> pointerDown;
    Signal<const PointerSample&> pointerMove;
    Signal<const PointerSample&> pointerUp;
};

} // namespace cs
