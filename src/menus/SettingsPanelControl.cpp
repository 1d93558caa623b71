/*
 * Keeps the sound and vibration switches and folds the settings strip in and out. The store holds
 * each switch inverted, 0 for on, while AudioOn and VibrationOn mirror it for the static queries.
 * A toggle writes the store first, then updates the icon, and ButtonDisplayActivity reads the
 * store back into the mirrors and notifies the music. Folding is a set of staggered tweens guarded
 * by animmationRunning, with CloseOrOpen remembering which way the strip stands.
 */
#include "menus/SettingsPanelControl.h"

#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/HudTrace.h"
#include "hud/UiFade.h"
#include "menus/MyGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"

namespace cs {

namespace {

// A missing store reads as 0, which both switches take as on.
int stored(Engine& e, const char* key) {
    const KeyValueStore* store = e.services().store;
    return store != nullptr ? store->getInt(key) : 0;
}

void setStored(Engine& e, const char* key, int value) {
    if (KeyValueStore* store = e.services().store) {
        store->setInt(key, value);
    }
}

void click() {
    if (AudioManager* sound = AudioManager::Instance) {
        sound->playSFX("Button", 0.5f);
    }
}

} // namespace

// The live panel's field wins; the store is asked only when no panel exists, so callers may use
// this in scenes without one.
bool SettingsPanelControl::soundOn(Engine& engine) {
    if (const SettingsPanelControl* panel = Instance) {
        return panel->AudioOn;
    }
    return stored(engine, ProgressKeys::Audio) == 0;
}

bool SettingsPanelControl::vibrationOn(Engine& engine) {
    if (const SettingsPanelControl* panel = Instance) {
        return panel->VibrationOn;
    }
    return stored(engine, ProgressKeys::Vibration) == 0;
}

void SettingsPanelControl::awake() {
    Instance = this;
    // Fills both mirrors as soon as Instance is visible, so the static queries answer from stored
    // values before start. The icons are left to start, as their sprites come from
    // MyGameManager::Inst.
    ButtonDisplayActivity();
}

void SettingsPanelControl::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SettingsPanelControl::start() {
    Engine& e = engine();
    if (const KeyValueStore* store = e.services().store;
        store != nullptr && !store->hasKey(ProgressKeys::Vibration)) {
        // Only an absent key is written, so a saved choice survives.
        setStored(e, ProgressKeys::Vibration, 0);
    }
    VibrationOn = stored(e, ProgressKeys::Vibration) == 0;
    showVibrationIcon();
    showAudioIcon();
}

void SettingsPanelControl::showAudioIcon() {
    const MyGameManager* menus = MyGameManager::Inst;
    if (Image* button = AudioButton.get(); button != nullptr && menus != nullptr) {
        button->sprite = AudioOn ? menus->SoundOnNew : menus->SoundOffNew;
    }
}

void SettingsPanelControl::showVibrationIcon() {
    const MyGameManager* menus = MyGameManager::Inst;
    if (Image* button = VibrationButton.get(); button != nullptr && menus != nullptr) {
        button->sprite = VibrationOn ? menus->VibrateOn : menus->VibrateOff;
    }
}

void SettingsPanelControl::ButtonDisplayActivity() {
    Engine& e = engine();
    // Refreshed before the music call, so that a soundOn query made during it gets the new
    // setting.
    AudioOn = stored(e, ProgressKeys::Audio) == 0;
    if (AudioManager* sound = AudioManager::Instance) {
        sound->BGMusicActivity();
    }
    // DisableSettingButton fades this image and the vibration one to zero; full alpha is restored
    // here.
    if (Image* button = AudioButton.get()) {
        button->setAlpha(1.0f);
    }
    VibrationOn = stored(e, ProgressKeys::Vibration) == 0;
    if (Image* button = VibrationButton.get()) {
        button->setAlpha(1.0f);
    }
}

void SettingsPanelControl::OnAudioButtonPressed() {
    Engine& e = engine();
    HudTrace::ui(e, "AudioButton", "pressed");
    // Heard only when sound was on.
    click();
    // The stored value is the opposite of the field: a stored 1 becomes 0 and AudioOn true. The
    // write has to come before ButtonDisplayActivity, which reloads the field from the store.
    if (stored(e, ProgressKeys::Audio) != 0) {
        setStored(e, ProgressKeys::Audio, 0);
        AudioOn = true;
    } else {
        setStored(e, ProgressKeys::Audio, 1);
        AudioOn = false;
    }
    showAudioIcon();
    ButtonDisplayActivity();
}

void SettingsPanelControl::OnVibrationButtonPressed() {
    Engine& e = engine();
    HudTrace::ui(e, "VibrationButton", "pressed");
    click();
    if (stored(e, ProgressKeys::Vibration) != 0) {
        setStored(e, ProgressKeys::Vibration, 0);
        VibrationOn = true;
    } else {
        setStored(e, ProgressKeys::Vibration, 1);
        VibrationOn = false;
    }
    showVibrationIcon();
    ButtonDisplayActivity();
}

void SettingsPanelControl::OnGDPRButtonPressed() {
    click();
}

// Scales one item over 0.2 s after its delay. An item marked last releases animmationRunning when
// it finishes; a null item returns early and so never releases it.
void SettingsPanelControl::popScale(Image* item, float to, double delay, bool last, Ease ease) {
    if (item == nullptr) {
        return;
    }
    GameObject* o = &item->gameObject();
    Tween t = engine().tweens().scale(o, {to, to, to}, 0.2);
    t.delay(delay).target(o).ease(ease);
    if (last) {
        t.onComplete([this] { animmationRunning = false; });
    }
}

void SettingsPanelControl::OnSettingsButtonPressed() {
    if (animmationRunning) {
        return;
    }
    Engine& e = engine();
    HudTrace::ui(e, "settingsButton", "pressed");
    click();
    TweenManager& tweens = e.tweens();
    // CloseOrOpen is true while the strip is open. The target is taken once here and the field
    // flipped at the end, so the steps between agree on the direction.
    const bool unfold = !CloseOrOpen;
    if (Image* gear = settingsButton.get()) {
        tweens.localRotation(&gear->gameObject(), unfold ? -90.0f : 0.0f, 0.5)
            .target(&gear->gameObject());
    }
    if (Image* bg = SettingsBG.get()) {
        GameObject* o = &bg->gameObject();
        // Only x is animated, so the background unrolls sideways; the setter reads the scale
        // afresh each step to keep y and z as they are.
        Tween t = tweens.value([o] { return o->transform().localScale().x; },
                               [o](float x) {
                                   Vec3 s = o->transform().localScale();
                                   s.x = x;
                                   o->transform().setLocalScale(s);
                               },
                               unfold ? 1.0f : 0.0f, 0.5);
        t.ease(unfold ? Ease::OutBack : Ease::InBack).target(o);
    }
    if (unfold) {
        // Further presses are ignored until the first item marked last finishes. That is share at
        // 0.25 + 0.2 = 0.45 s, or the GDPR or rate button at 0.5 s when there is no share button.
        animmationRunning = true;
        popScale(AudioButton.get(), 1.0f, 0.0, false, Ease::OutBack);
        popScale(VibrationButton.get(), 1.0f, 0.1, false, Ease::OutBack);
        popScale(GDPRButton.get(), 1.0f, 0.3, true, Ease::OutBack);
        popScale(ShareButton.get(), 1.0f, 0.25, true, Ease::OutBack);
        popScale(RateButton.get(), 1.0f, 0.3, true, Ease::OutBack);
    } else {
        // The first three leave in the reverse of their opening order: GDPR at once, vibration
        // after 0.2 s, audio after 0.3 s.
        popScale(AudioButton.get(), 0.0f, 0.3, true, Ease::InBack);
        popScale(VibrationButton.get(), 0.0f, 0.2, false, Ease::InBack);
        popScale(GDPRButton.get(), 0.0f, 0.0, false, Ease::InBack);
        // Share and rate close with the same ease they open with.
        popScale(ShareButton.get(), 0.0f, 0.25, true, Ease::OutBack);
        popScale(RateButton.get(), 0.0f, 0.3, true, Ease::OutBack);
    }
    if (MyGameManager* menus = MyGameManager::Inst) {
        menus->isSettingIsOpen = unfold;
    }
    HudTrace::ui(e, "SettingsBG", unfold ? "shown" : "hidden");
    CloseOrOpen = !CloseOrOpen;
}

void SettingsPanelControl::DisableSettingButton() {
    Engine& e = engine();
    for (Image* item : {settingsButton.get(), SettingsBG.get(), AudioButton.get(),
                        VibrationButton.get(), GDPRButton.get()}) {
        if (item != nullptr) {
            UiFade::alpha(e, item, 0.0f, 0.25);
        }
    }
    // The fades take 0.25 s, so the object is deactivated only after they have ended.
    e.timers().schedule(*this, "DisableSettings", 0.5, [this] { DisableSettings(); });
}

void SettingsPanelControl::DisableSettings() {
    gameObject().setActive(false);
    HudTrace::ui(engine(), gameObject().name(), "hidden");
}

} // namespace cs
