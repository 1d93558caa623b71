#include "rewards/RewardedVideoButtonControl.h"

#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "rewards/AdsController.h"

namespace cs {

namespace {
constexpr const char* kPulse = "RVBAnimation";
// Below the price of a random unlock the button asks for attention.
constexpr int kEnoughCash = 1000;
} // namespace

void RewardedVideoButtonControl::awake() {
    if (auto* button = gameObject().getComponent<Button>()) {
        button->onClick.connect([this] { OnButtonPressed(); });
    }
}

bool RewardedVideoButtonControl::videoReady() const {
    const AdsController* ads = AdsController::instance;
    return ads != nullptr && ads->IsRewardAwailable();
}

void RewardedVideoButtonControl::setOverlay(float alpha) {
    if (Image* overlay = OverlayImage.get()) {
        overlay->setAlpha(alpha);
    }
}

void RewardedVideoButtonControl::setScale(float s) {
    transform().setLocalScale({s, s, s});
}

void RewardedVideoButtonControl::onEnable() {
    hasRewardedVideo = videoReady();
    engine()
        .tweens()
        .scale(&gameObject(), {InitialScale, InitialScale, InitialScale}, 0.5)
        .ease(Ease::OutBack);
    disabling = false;
}

void RewardedVideoButtonControl::onDisable() {
    engine().tweens().killById(kPulse);
    animationSet = false;
    setScale(0.0f);
}

void RewardedVideoButtonControl::update() {
    Engine& e = engine();
    const KeyValueStore* store = e.services().store;
    hasCash = store != nullptr && store->getInt(ProgressKeys::Cash) >= kEnoughCash;
    hasRewardedVideo = videoReady();
    if (stopClickActivity) {
        setOverlay(0.5f);
    } else if (hasCash) {
        setOverlay(0.0f);
    }
    if (hasRewardedVideo) {
        if (stopClickActivity) {
            return;
        }
        setOverlay(0.0f);
        if (!hasCash && !animationSet) {
            animationSet = true;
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
        return;
    }
    if (!stopClickActivity) {
        if (animationSet) {
            animationSet = false;
            e.tweens().killById(kPulse);
            setScale(InitialScale);
        }
        setOverlay(0.5f);
    }
}

void RewardedVideoButtonControl::onPointerDown(const PointerEvent&) {
    if (!hasRewardedVideo || stopClickActivity) {
        return;
    }
    engine().tweens().pauseById(kPulse);
    setScale(0.95f * InitialScale);
}

void RewardedVideoButtonControl::onPointerUp(const PointerEvent&) {
    if (!hasRewardedVideo || stopClickActivity) {
        return;
    }
    engine().tweens().playById(kPulse);
    setScale(InitialScale);
}

void RewardedVideoButtonControl::OnButtonPressed() {
    if (!hasRewardedVideo || stopClickActivity) {
        return;
    }
    if (AdsController* ads = AdsController::instance) {
        ads->oneOffReward = nullptr;
        ads->rewardtype = RewardType::GiveMoney100;
        ads->ShowRewardBasedVideo();
    }
}

void RewardedVideoButtonControl::DisableTheButton() {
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
