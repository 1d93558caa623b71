/*
 * Gives a road marker one of two behaviours according to disableOnColllide: hidden from the start,
 * or visible until the car's trigger contact scales and fades it. Bobbing is set up separately at
 * start and loops without end.
 */
#include "driving/SpriteDisabler.h"

#include "driving/SpriteFade.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"

#include <cmath>

namespace cs {

// A width of 0.25 is multiplied by 2 and ends at 0.5, while a width of 1 ends at 1.6. Dividing by
// the absolute value keeps a mirrored marker mirrored: -2 ends at -0.5.
Vec3 SpriteDisabler::popScale(Vec3 scale) {
    if (scale.x < 1.0f) {
        return scale * (0.5f / std::fabs(scale.x));
    }
    return scale * 1.6f;
}

void SpriteDisabler::start() {
    GameObject& self = gameObject();
    if (!disableOnColllide) {
        if (auto* r = self.getComponent<SpriteRenderer>()) {
            r->setEnabled(false);
        }
    }
    TweenManager& tweens = engine().tweens();
    const Vec3 at = self.transform().localPosition();
    // The bob heads away from the parent's origin, so x = -1 swings to -1.3 and x = 1 to 1.3; zero
    // counts as positive. If both flags are set, X wins.
    if (UpdownAnimationX) {
        const float to = at.x < 0.0f ? at.x - kBob : at.x + kBob;
        tweens.localX(&self, to, kBobTime).loops(-1, LoopType::Yoyo).target(&self);
    } else if (UpdownAnimationY) {
        const float to = at.y < 0.0f ? at.y - kBob : at.y + kBob;
        tweens.localY(&self, to, kBobTime).loops(-1, LoopType::Yoyo).target(&self);
    }
}

void SpriteDisabler::onTriggerEnter(Collider& other) {
    if (!disableOnColllide || other.gameObject().tag() != "Car") {
        return;
    }
    GameObject& self = gameObject();
    TweenManager& tweens = engine().tweens();
    if (auto* r = self.getComponent<SpriteRenderer>()) {
        SpriteFade::alpha(tweens, *r, 0.0f, kPopTime);
    }
    tweens.scale(&self, popScale(self.transform().localScale()), kPopTime).target(&self);
}

} // namespace cs
