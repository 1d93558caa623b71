#include "menus/RandomUnlockButtonControl.h"

#include "game/ProgressKeys.h"
#include "menus/GarageControl.h"
#include "menus/MenuFeedback.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cs {

namespace {
constexpr const char* kPulse = "RBAnimation";
} // namespace

void RandomUnlockButtonControl::awake() {
    if (auto* button = gameObject().getComponent<Button>()) {
        button->onClick.connect([this] { OnButtonPressed(); });
    }
}

void RandomUnlockButtonControl::setOverlay(float alpha) {
    if (Image* overlay = OverlayImage.get()) {
        overlay->setAlpha(alpha);
    }
}

void RandomUnlockButtonControl::setScale(float s) {
    transform().setLocalScale({s, s, s});
}

void RandomUnlockButtonControl::onEnable() {
    engine()
        .tweens()
        .scale(&gameObject(), {InitialScale, InitialScale, InitialScale}, 0.5)
        .ease(Ease::OutBack);
    disabling = false;
}

void RandomUnlockButtonControl::onDisable() {
    engine().tweens().killById(kPulse);
    animationSet = false;
    setScale(0.0f);
}

void RandomUnlockButtonControl::update() {
    Engine& e = engine();
    const KeyValueStore* store = e.services().store;
    hasCash = store != nullptr && store->getInt(ProgressKeys::Cash) >= kPrice;
    if (stopClickActivity) {
        setOverlay(0.5f);
        e.tweens().pauseById(kPulse);
    } else if (hasCash) {
        e.tweens().playById(kPulse);
        setOverlay(0.0f);
    }
    if (!hasCash) {
        if (animationSet) {
            e.tweens().killById(kPulse);
            animationSet = false;
            setScale(InitialScale);
        }
        setOverlay(0.5f);
        return;
    }
    if (!animationSet) {
        animationSet = true;
        setOverlay(0.0f);
        GameObject* self = &gameObject();
        const float big = 1.05f * InitialScale;
        e.tweens()
            .sequence()
            .appendInterval(1.5)
            .append(e.tweens().scale(self, {big, big, big}, 0.25).ease(Ease::OutBack))
            .append(e.tweens().scale(self, {InitialScale, InitialScale, InitialScale}, 0.25))
            .loops(-1, LoopType::Yoyo)
            .id(kPulse)
            .target(self);
    }
}

void RandomUnlockButtonControl::onPointerDown(const PointerEvent&) {
    if (!hasCash || stopClickActivity) {
        return;
    }
    engine().tweens().pauseById(kPulse);
    setScale(0.95f * InitialScale);
}

void RandomUnlockButtonControl::onPointerUp(const PointerEvent&) {
    if (!hasCash || stopClickActivity) {
        return;
    }
    engine().tweens().playById(kPulse);
    setScale(InitialScale);
}

void RandomUnlockButtonControl::OnButtonPressed() {
    if (!hasCash || stopClickActivity) {
        return;
    }
    MenuFeedback::click(engine());
    if (GarageControl* garage = Garage.get()) {
        garage->unlockRandomColor();
    }
}

void RandomUnlockButtonControl::DisableTheButton() {
    if (disabling) {
        return;
    }
    disabling = true;
    Engine& e = engine();
    e.tweens().killById(kPulse);
    GameObject* self = &gameObject();
    e.tweens().scale(self, {0, 0, 0}, 0.25).ease(Ease::InBack).onComplete([self] {
        self->setActive(false);
    });
}

} // namespace cs
