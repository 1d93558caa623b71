#pragma once

#include "platform/tween/TweenManager.h"

namespace cs {

class SpriteRenderer;

/// Fades of a sprite's alpha, bound to its object: they end quietly when it goes.
class SpriteFade {
public:
    /// A tween of the sprite's alpha to `to`; chain a delay, ease or completion onto it.
    static Tween alpha(TweenManager& tweens, SpriteRenderer& sprite, float to, double duration);
};

} // namespace cs
