/*
 * Offers a rewarded video while one is ready and matches the button's dimming and pulse to that.
 * The update polls cash and video readiness every frame, and the press handlers rely on the cached
 * hasRewardedVideo instead of asking again. Setting stopClickActivity overrides both: the button
 * is dimmed and the handlers ignore input.
 */
#include "rewards/RewardedVideoButtonControl.h"

#include "game/ProgressKeys.h"
#include "menus/PageButtonMotion.h"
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

void RewardedVideoButtonControl::onEnable() {
    hasRewardedVideo = videoReady();
    PageButtonMotion::popIn(engine(), gameObject(), InitialScale);
    disabling = false;
}

void RewardedVideoButtonControl::onDisable() {
    // The pulse has to end before the scale is zeroed, or it could write the scale again. Clearing
    // animationSet lets update start a fresh pulse after the next enable.
    engine().tweens().killById(kPulse);
    animationSet = false;
    PageButtonMotion::setScale(gameObject(), 0.0f);
}

void RewardedVideoButtonControl::update() {
    Engine& e = engine();
    const KeyValueStore* store = e.services().store;
    hasCash = store != nullptr && store->getInt(ProgressKeys::Cash) >= kEnoughCash;
    hasRewardedVideo = videoReady();
    if (stopClickActivity) {
        PageButtonMotion::setOverlay(OverlayImage.get(), 0.5f);
    } else if (hasCash) {
        PageButtonMotion::setOverlay(OverlayImage.get(), 0.0f);
    }
    if (hasRewardedVideo) {
        // While clicks are stopped the dimming set above stays, and a pulse is neither started nor
        // ended.
        if (stopClickActivity) {
            return;
        }
        PageButtonMotion::setOverlay(OverlayImage.get(), 0.0f);
        if (!hasCash && !animationSet) {
            animationSet = true;
            PageButtonMotion::startPulse(e, gameObject(), InitialScale, kPulse);
        }
        return;
    }
    // Reached only without a video. A pulse cut off mid-beat would leave an odd size, so the scale
    // is put back, and the 0.5 overlay replaces the 0 that enough cash set above.
    if (!stopClickActivity) {
        if (animationSet) {
            animationSet = false;
            e.tweens().killById(kPulse);
            PageButtonMotion::setScale(gameObject(), InitialScale);
        }
        PageButtonMotion::setOverlay(OverlayImage.get(), 0.5f);
    }
}

void RewardedVideoButtonControl::onPointerDown(const PointerEvent&) {
    if (!hasRewardedVideo || stopClickActivity) {
        return;
    }
    // Paused, not killed, so the release can resume it; a running pulse would overwrite the
    // pressed size.
    engine().tweens().pauseById(kPulse);
    PageButtonMotion::setScale(gameObject(), 0.95f * InitialScale);
}

void RewardedVideoButtonControl::onPointerUp(const PointerEvent&) {
    if (!hasRewardedVideo || stopClickActivity) {
        return;
    }
    engine().tweens().playById(kPulse);
    PageButtonMotion::setScale(gameObject(), InitialScale);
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
    // Repeated calls start the shrinking once; onEnable clears the flag.
    if (disabling) {
        return;
    }
    disabling = true;
    PageButtonMotion::shrinkAway(engine(), gameObject(), kPulse);
}

} // namespace cs
