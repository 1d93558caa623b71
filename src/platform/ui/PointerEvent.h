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

} // namespace cs
