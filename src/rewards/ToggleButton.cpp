/*
 * Shows a stored on/off setting as one of two sprites and flips it on a press. The store is read
 * on enable and written on every flip, after which the consent manager is told that the status is
 * no longer accepted.
 */
#include "rewards/ToggleButton.h"

#include "hud/HudTrace.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "rewards/GDPRConsentManager.h"

namespace cs {

void ToggleButton::show() {
    Button* button = btnToggle.get();
    if (auto* image = button != nullptr ? button->gameObject().getComponent<Image>() : nullptr) {
        image->sprite = isToggleOn ? imgToggleOn : imgToggleOff;
    }
}

void ToggleButton::onEnable() {
    KeyValueStore* store = engine().services().store;
    if (store != nullptr && !prefName.empty()) {
        isToggleOn = store->getInt(prefName) == 0;
        // Writing back settles the key at 0 or 1: a stored 5 reads as off and becomes 1.
        store->setInt(prefName, isToggleOn ? 0 : 1);
    }
    show();
    if (Button* button = btnToggle.get(); button != nullptr && !listening_) {
        listener_ = button->onClick.connect([this] { OnToggle(); });
        listening_ = true;
    }
}

void ToggleButton::onDisable() {
    if (Button* button = btnToggle.get(); button != nullptr && listening_) {
        button->onClick.disconnect(listener_);
    }
    // Cleared even when the button is already gone, so the next enable can connect again.
    listening_ = false;
}

void ToggleButton::OnToggle() {
    Engine& e = engine();
    HudTrace::ui(e, gameObject().name(), "pressed");
    isToggleOn = !isToggleOn;
    if (KeyValueStore* store = e.services().store; store != nullptr && !prefName.empty()) {
        // Stored before the manager is called, so the store already holds the new position by
        // then.
        store->setInt(prefName, isToggleOn ? 0 : 1);
    }
    show();
    // Any change waits for the settings to be accepted again.
    if (GDPRConsentManager* consent = GDPRConsentManager::instance) {
        consent->OnGDPRStatusChange(false);
    }
}

} // namespace cs
