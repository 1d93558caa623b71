/*
 * Fades a line and its companion picture when the car enters the trigger area, then branches on
 * the object's own tag. "Start" switches the planes on and plays the order-panel sequence,
 * "Finish" switches them off. The fades run as tweens, and update() keeps copying the colour of
 * FadeObject's sprite to the text on child 0, so the text needs no alpha tween of its own.
 */
#include "road/StartLineControl.h"

#include "driving/ManController.h"
#include "driving/SpriteFade.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/GameCanvasControl.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenManager.h"

namespace cs {

namespace {

// A null object or one without a SpriteRenderer is passed over, so callers can hand in an unset
// FadeObject unchecked.
void fadeOut(TweenManager& tweens, GameObject* o, double duration) {
    if (auto* r = o != nullptr ? o->getComponent<SpriteRenderer>() : nullptr) {
        SpriteFade::alpha(tweens, *r, 0.0f, duration);
    }
}

} // namespace

void StartLineControl::onTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != "Car") {
        return;
    }
    GameObject& self = gameObject();
    TweenManager& tweens = engine().tweens();
    fadeOut(tweens, &self, TimeToAnimate);
    fadeOut(tweens, FadeObject.get(), TimeToAnimate);
    if (GameObject* text = self.child(0)) {
        tweens.scale(text, Vec3::one() * kTextScale, TimeToAnimate).target(text);
    }
    if (self.tag() == "Start") {
        fromStart();
    } else if (self.tag() == "Finish") {
        if (GameObject* planes = PlaneController.get()) {
            planes->setActive(false);
        }
    }
}

void StartLineControl::fromStart() {
    Engine& e = engine();
    if (GameObject* planes = PlaneController.get()) {
        planes->setActive(true);
    }
    e.log().line("<color=blue><b>From start</b></color>");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("PickUpPanel", 1.0f);
    }
    GameCanvasControl* hud = GameCanvasControl::Instance;
    if (hud != nullptr) {
        for (const ObjectRef& star : hud->fiveStar) {
            if (GameObject* s = star.get()) {
                s->setActive(false);
            }
        }
    }
    // Without a HUD the panel stays null and both panel tweens are skipped, while the vibration
    // and the order view still go ahead.
    GameObject* panel = hud != nullptr ? hud->PickUpPanel.get() : nullptr;
    TweenManager& tweens = e.tweens();
    if (panel != nullptr) {
        panel->setActive(true);
        tweens.scale(panel, Vec3::one(), kPanelPop).ease(Ease::OutExpo).target(panel);
    }
    if (ManController* man = ManController::Inst) {
        man->ShakePickupPanel();
    }
    const KeyValueStore* store = e.services().store;
    // "Vibration" 0 means on.
    if (Haptics* haptics = e.services().haptics;
        haptics != nullptr && store != nullptr && store->getInt(ProgressKeys::Vibration) == 0) {
        haptics->vibrate();
    }
    if (UserOrderDetail) {
        UserOrderDetail(1);
    }
    // The shrink is queued now but held back by its delay: the panel grows from 0 to 0.2 s, stays
    // open, and closes from 3.0 to 3.2 s after the crossing.
    if (panel != nullptr) {
        tweens.scale(panel, Vec3{}, kPanelPop).delay(kPanelShown).ease(Ease::OutExpo).target(panel);
    }
}

void StartLineControl::update() {
    const GameObject* fade = FadeObject.get();
    const SpriteRenderer* picture =
        fade != nullptr ? fade->getComponent<SpriteRenderer>() : nullptr;
    const GameObject* label = gameObject().child(0);
    auto* text = label != nullptr ? label->getComponent<TextMesh>() : nullptr;
    // With either part absent the text keeps the colour it had.
    if (picture != nullptr && text != nullptr) {
        text->color = picture->color;
    }
}

} // namespace cs
