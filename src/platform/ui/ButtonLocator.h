#pragma once

#include "platform/math/Vec2.h"

#include <string_view>

namespace cs {

class World;

/// Finds a button the player could press now by its object's name: active, interactable,
/// on an active canvas and not scaled away. Scripted presses aim at its centre.
class ButtonLocator {
public:
    /// The canvas point (1080 x 1920, origin bottom-left) at the centre of such a button;
    /// false when there is none.
    static bool centre(World& world, std::string_view name, Vec2& canvasPoint);
};

} // namespace cs
