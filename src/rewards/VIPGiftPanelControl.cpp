/*
 * Runs one showing of the gift card. Enabling the panel pops the card in and rearms the button; a
 * press pays the gift, plays its effects and fades the panel out. The button's interactable flag
 * links the two: the press clears it and onEnable sets it again. Closing deactivates this object,
 * so the next activation starts over.
 */
#include "rewards/VIPGiftPanelControl.h"

#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/CoinFlight.h"
#include "hud/HudTrace.h"
#include "hud/MoneyEffect.h"
#include "hud/UiFade.h"
#include "menus/SettingsPanelControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cs {

void VIPGiftPanelControl::onEnable() {
    Engine& e = engine();
    if (GameObject* card = Panel.get()) {
        card->transform().setLocalScale({0, 0, 0});
        e.tweens().scale(card, {0.909f, 0.909f, 0.909f}, 0.25).ease(Ease::OutBack).target(card);
    }
    if (Button* collect = CollectButton.get()) {
        collect->interactable = true;
    }
    // The backdrop faded out with the last closing: back to its own shade.
    if (auto* backdrop = gameObject().getComponent<Image>()) {
        // Negative means not read yet. The first opening stores the image's alpha and later ones
        // restore it; reading it again after a closing fade would give 0 and leave the backdrop
        // invisible.
        if (backdropAlpha_ < 0.0f) {
            backdropAlpha_ = backdrop->alpha();
        }
        backdrop->setAlpha(backdropAlpha_);
    }
    HudTrace::ui(e, gameObject().name(), "shown");
}

void VIPGiftPanelControl::OnCollectButtonPressed() {
    Engine& e = engine();
    Button* collect = CollectButton.get();
    // One collection per opening.
    if (collect == nullptr || !collect->interactable) {
        return;
    }
    HudTrace::ui(e, "CollectButton", "pressed");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("RewardedButton", 0.5f);
    }
    if (Haptics* haptics = e.services().haptics;
        haptics != nullptr && SettingsPanelControl::vibrationOn(e)) {
        haptics->light();
    }
    // Cleared before the payout, so another press while the panel is still closing stops at the
    // check above and adds nothing.
    collect->interactable = false;
    // The button answers the finger at once; the panel still leaves when its time comes.
    GameObject* pressed = &collect->gameObject();
    pressed->transform().setLocalScale({0.88f, 0.88f, 1.0f});
    e.tweens().scale(pressed, {1.0f, 1.0f, 1.0f}, 0.3).ease(Ease::OutBack).target(pressed);
    if (auto* rt = pressed->getComponent<RectTransform>()) {
        CoinFlight::from(rt->canvasCenter());
    }
    // Without a store no cash is added, but the effect and the closing still run.
    if (KeyValueStore* store = e.services().store) {
        store->addInt(ProgressKeys::Cash, kGift);
    }
    MoneyEffect::play(e, MoneyParticle, MoneyText, collect->transform().position(), kGift, 23);
    GameObject* self = &gameObject();
    if (GameObject* card = Panel.get()) {
        // Same delay and length as the backdrop fade below, so the card has shrunk by the time
        // close runs.
        e.tweens().scale(card, {0, 0, 0}, 0.25).delay(1.5).ease(Ease::InBack).target(card);
    }
    auto* backdrop = self->getComponent<Image>();
    auto close = [this, self] {
        self->setActive(false);
        HudTrace::ui(engine(), self->name(), "hidden");
    };
    if (backdrop != nullptr) {
        UiFade::alpha(e, backdrop, 0.0f, 0.25).delay(1.5).onComplete(close);
    } else {
        // With no backdrop there is no fade to carry the callback, so a timer closes the panel at
        // the same moment: 1.5 + 0.25 = 1.75 s.
        e.timers().schedule(*this, "Close", 1.75, close);
    }
}

} // namespace cs
