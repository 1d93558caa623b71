#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace cs {

class Engine;
class Image;

/// The settings strip under the gear: sound, vibration, privacy, share and rate. Keeps the
/// two switches in the store ("Audio", "Vibration": 0 on, 1 off) and publishes them as
/// `AudioOn` and `VibrationOn`, which every sound and every haptic pulse obeys.
class SettingsPanelControl : public Component {
public:
    static inline SettingsPanelControl* Instance = nullptr;
    Ref<Image> settingsButton;
    Ref<Image> SettingsBG;
    Ref<Image> AudioButton;
    Ref<Image> VibrationButton;
    Ref<Image> GDPRButton;
    Ref<Image> ShareButton;
    Ref<Image> RateButton;
    bool CloseOrOpen = false;
    bool animmationRunning = false;
    bool AudioOn = true;
    bool VibrationOn = true;

    /// Sound is on: the panel's flag, or the stored switch when the scene has no panel.
    static bool soundOn(Engine& engine);
    /// Haptics are on, the same way.
    static bool vibrationOn(Engine& engine);

    void ButtonDisplayActivity();
    void OnAudioButtonPressed();
    void OnVibrationButtonPressed();
    void OnGDPRButtonPressed();
    void OnSettingsButtonPressed();
    void DisableSettingButton();
    void DisableSettings();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void popScale(Image* item, float to, double delay, bool last, Ease ease);
    void showAudioIcon();
    void showVibrationIcon();
};

} // namespace cs
