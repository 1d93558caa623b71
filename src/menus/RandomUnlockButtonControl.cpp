/*
 * Compares the stored cash with the price on each update and sets the pulse and the dimming
 * overlay to match; the press handlers rely on the hasCash that update left. An accepted click
 * moves the menu to a pending state and hands the draw to the garage, and no cash is deducted
 * here. Enabling pops the button in, and disabling resets it for the next time.
 */
#include "menus/RandomUnlockButtonControl.h"

#include "game/ProgressKeys.h"
#include "menus/GarageControl.h"
#include "menus/MenuFeedback.h"
#include "menus/MyGameManager.h"
#include "menus/PageButtonMotion.h"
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

void RandomUnlockButtonControl::onEnable() {
    PageButtonMotion::popIn(engine(), gameObject(), InitialScale);
    disabling = false;
}

// Clearing animationSet lets update build a new pulse after the next enable, and the zero scale
// gives popIn something to grow from.
void RandomUnlockButtonControl::onDisable() {
    engine().tweens().killById(kPulse);
    animationSet = false;
    PageButtonMotion::setScale(gameObject(), 0.0f);
}

void RandomUnlockButtonControl::update() {
    Engine& e = engine();
    const KeyValueStore* store = e.services().store;
    // Without a store the button counts as unaffordable; 999 cash fails and 1000 passes.
    hasCash = store != nullptr && store->getInt(ProgressKeys::Cash) >= kPrice;
    if (stopClickActivity) {
        PageButtonMotion::setOverlay(OverlayImage.get(), 0.5f);
        e.tweens().pauseById(kPulse);
    } else if (hasCash) {
        e.tweens().playById(kPulse);
        PageButtonMotion::setOverlay(OverlayImage.get(), 0.0f);
    }
    if (!hasCash) {
        // The pulse may be killed mid-swell, so the scale is put back to rest by hand.
        if (animationSet) {
            e.tweens().killById(kPulse);
            animationSet = false;
            PageButtonMotion::setScale(gameObject(), InitialScale);
        }
        PageButtonMotion::setOverlay(OverlayImage.get(), 0.5f);
        return;
    }
    if (!animationSet) {
        animationSet = true;
        PageButtonMotion::setOverlay(OverlayImage.get(), 0.0f);
        // When this follows an enable, the pulse's 1.5 s opening wait outlasts the 0.5 s pop-in,
        // so the two do not fight over the scale.
        PageButtonMotion::startPulse(e, gameObject(), InitialScale, kPulse);
    }
}

void RandomUnlockButtonControl::onPointerDown(const PointerEvent&) {
    if (!hasCash || stopClickActivity) {
        return;
    }
    engine().tweens().pauseById(kPulse);
    PageButtonMotion::setScale(gameObject(), 0.95f * InitialScale);
}

void RandomUnlockButtonControl::onPointerUp(const PointerEvent&) {
    if (!hasCash || stopClickActivity) {
        return;
    }
    engine().tweens().playById(kPulse);
    PageButtonMotion::setScale(gameObject(), InitialScale);
}

void RandomUnlockButtonControl::OnButtonPressed() {
    if (!hasCash || stopClickActivity) {
        return;
    }
    MenuFeedback::click(engine());
    // The back key waits while the draw runs.
    if (MyGameManager* menus = MyGameManager::Inst) {
        menus->setScreen("CarPurchasePanelPending");
    }
    if (GarageControl* garage = Garage.get()) {
        garage->unlockRandomColor();
    }
}

void RandomUnlockButtonControl::DisableTheButton() {
    // A repeated call must not restart the shrink; onEnable clears the flag.
    if (disabling) {
        return;
    }
    disabling = true;
    PageButtonMotion::shrinkAway(engine(), gameObject(), kPulse);
}

} // namespace cs
