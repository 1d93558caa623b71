/*
 * Stateless tween helpers for a page button: the caller supplies the rest scale and the pulse's
 * tween id, and must use that same id to start, pause and stop the pulse. popIn eases from
 * whatever scale the button has when called.
 */
#include "menus/PageButtonMotion.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace cs {

void PageButtonMotion::setScale(GameObject& button, float scale) {
    button.transform().setLocalScale({scale, scale, scale});
}

void PageButtonMotion::setOverlay(Image* overlay, float alpha) {
    if (overlay != nullptr) {
        overlay->setAlpha(alpha);
    }
}

void PageButtonMotion::popIn(Engine& engine, GameObject& button, float rest) {
    engine.tweens().scale(&button, {rest, rest, rest}, 0.5).ease(Ease::OutBack);
}

void PageButtonMotion::startPulse(Engine& engine, GameObject& button, float rest, const char* id) {
    // With a rest scale of 0.8 the button swells to 0.84.
    const float big = 1.05f * rest;
    TweenManager& tweens = engine.tweens();
    tweens.sequence()
        .appendInterval(1.5)
        .append(tweens.scale(&button, {big, big, big}, 0.25).ease(Ease::OutBack))
        .append(tweens.scale(&button, {rest, rest, rest}, 0.25))
        .loops(-1, LoopType::Yoyo)
        .id(id)
        .target(&button);
}

void PageButtonMotion::shrinkAway(Engine& engine, GameObject& button, const char* id) {
    // The endless pulse goes first; left running, it would keep writing the scale that the shrink
    // drives to zero.
    engine.tweens().killById(id);
    GameObject* self = &button;
    engine.tweens().scale(self, {0, 0, 0}, 0.25).ease(Ease::InBack).onComplete([self] {
        self->setActive(false);
    });
}

} // namespace cs
