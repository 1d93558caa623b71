/*
 * Builds an alpha tween whose callbacks reach the sprite through a Ref, so a sprite that goes
 * before the tween ends reads as alpha 0 and is no longer written to.
 */
#include "driving/SpriteFade.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"

namespace cs {

Tween SpriteFade::alpha(TweenManager& tweens, SpriteRenderer& sprite, float to, double duration) {
    Ref<SpriteRenderer> r = &sprite;
    Tween t = tweens.value([r] { return r ? r->alpha() : 0.0f; },
                           [r](float a) {
                               if (SpriteRenderer* s = r.get()) {
                                   s->setAlpha(a);
                               }
                           },
                           to, duration);
    // Tying the tween to the sprite's object lets it end together with that object.
    t.target(&sprite.gameObject());
    return t;
}

} // namespace cs
