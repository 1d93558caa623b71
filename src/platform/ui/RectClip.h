#pragma once

#include "platform/core/Component.h"

namespace cs {

/// Clips what its object's descendants draw, and where they can be pressed, to its
/// rectangle (as placed on the canvas, without rotation): the window of a scroll view.
class RectClip : public Component {};

} // namespace cs
