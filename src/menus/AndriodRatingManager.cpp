/*
 * Listens to two panel buttons while the component is enabled. Both press handlers trace the
 * press, play the button sound and finish in hidePanel; the rate handler also stores a flag and
 * opens the store page before that.
 */
#include "menus/AndriodRatingManager.h"

#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/HudTrace.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Application.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"

namespace cs {

void AndriodRatingManager::onEnable() {
    // The flag keeps a repeated enable from connecting the handlers a second time, which would run
    // them twice for one press.
    if (listening_) {
        return;
    }
    if (Button* later = Later.get()) {
        later_ = later->onClick.connect([this] { OnLaterPressed(); });
    }
    if (Button* rate = Rate.get()) {
        rate_ = rate->onClick.connect([this] { OnRatePressed(); });
    }
    listening_ = true;
}

void AndriodRatingManager::onDisable() {
    if (!listening_) {
        return;
    }
    if (Button* later = Later.get()) {
        // The id saved by onEnable names this component's own connection on the button.
        later->onClick.disconnect(later_);
    }
    if (Button* rate = Rate.get()) {
        rate->onClick.disconnect(rate_);
    }
    listening_ = false;
}

void AndriodRatingManager::hidePanel() {
    gameObject().setActive(false);
    HudTrace::ui(engine(), gameObject().name(), "hidden");
}

void AndriodRatingManager::OnLaterPressed() {
    HudTrace::ui(engine(), "Later", "pressed");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    hidePanel();
}

void AndriodRatingManager::OnRatePressed() {
    Engine& e = engine();
    HudTrace::ui(e, "Rate", "pressed");
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
    // The flag is set by the press itself, even when there is no Application to open the page.
    if (KeyValueStore* store = e.services().store) {
        store->setInt(ProgressKeys::ReviewGiven, 1);
    }
    if (Application* app = e.services().application) {
        // The desktop has no store application: its page on the web stands in for it.
        app->openAddress(std::string(kStorePagePrefix) + app->applicationId());
    }
    hidePanel();
}

} // namespace cs
