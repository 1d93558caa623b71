#pragma once

#include "platform/tween/TweenManager.h"

namespace cs {

class Engine;
class Graphic;

/// Fades of the interface: the alpha of one picture or label, bound to its object.
class UiFade {
public:
    /// Starts at the end of the caller's statement, like every tween.
    static Tween alpha(Engine& engine, Graphic* graphic, float to, double seconds);
};

} // namespace cs
