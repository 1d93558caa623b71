/*
 * Keeps a button usable only while the store marks consent as applicable, and passes its presses
 * to the consent manager. Refresh rereads the store on enable and on each consent signal, so the
 * button follows a decision made while it is on screen.
 */
#include "rewards/PrivacyButtonControl.h"

#include "game/ProgressKeys.h"
#include "hud/HudTrace.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "rewards/GDPRConsentManager.h"

namespace cs {

void PrivacyButtonControl::onEnable() {
    btnManageGDPRConsent = gameObject().getComponent<Button>();
    Button* button = btnManageGDPRConsent.get();
    if (button != nullptr && !listening_) {
        click_ = button->onClick.connect([this] {
            HudTrace::ui(engine(), gameObject().name(), "pressed");
            if (GDPRConsentManager* consent = GDPRConsentManager::instance) {
                consent->OpenConsentSettingsButtonPressed(true);
            }
        });
        // The signal's flag is ignored because Refresh takes its answer from the store.
        verified_ = GDPRConsentManager::OnGDPRVerified.connect([this](bool) { Refresh(); });
        listening_ = true;
    }
    Refresh();
}

void PrivacyButtonControl::onDisable() {
    if (!listening_) {
        return;
    }
    if (Button* button = btnManageGDPRConsent.get()) {
        button->onClick.disconnect(click_);
    }
    // The signal is static and outlives this component, so a listener left behind would call into
    // a dead object.
    GDPRConsentManager::OnGDPRVerified.disconnect(verified_);
    listening_ = false;
}

void PrivacyButtonControl::Refresh() {
    const KeyValueStore* store = engine().services().store;
    const bool applies = store != nullptr && store->getInt(ProgressKeys::IsGDPRApplicable) == 1;
    if (auto* image = gameObject().getComponent<Image>()) {
        image->setAlpha(applies ? 1.0f : 0.5f);
    }
    if (Button* button = btnManageGDPRConsent.get()) {
        button->interactable = applies;
    }
}

} // namespace cs
