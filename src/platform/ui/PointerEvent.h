#pragma once

#include "platform/math/Vec2.h"

namespace cs {

/// A pointer (finger or mouse) event, in interface coordinates of the 1080 x 1920
/// reference canvas (origin bottom-left, y up).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    bool dragging = false;
};

/// Mixed into a component that takes presses (down, up, click). A press goes to the nearest
/// object, from the one hit up through its parents, with an enabled component marked so;
/// every enabled component of that object gets the pointer hooks.
class PointerPressHandler {
public:
    virtual ~PointerPressHandler() = default;
};

/// Mixed into a component that takes drags (begin, drag, end), found the same way. When the
/// drag goes to another object than the press, the press ends (up, no click) as it starts.
class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
};

} // namespace cs
