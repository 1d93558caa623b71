#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"

#include <string>
#include <vector>

namespace cs {

class Image;
class Text;

/// The game scene's menu coordinator: the screen state that answers the back key, the
/// overlays above the home and play screens (exit confirmation, rate panel, pause panel,
/// quick menu, dimmer) and their buttons, the cash on every screen, the road colour and
/// building picture of each scene, where a reload came from, and sharing the game.
class MyGameManager : public Component {
public:
    static inline MyGameManager* Inst = nullptr;
    ObjectRef TransfrentBg;
    ObjectRef HomePanel;
    ObjectRef PausePanel;
    ObjectRef RateUSPanel;
    ObjectRef ExitPanel;
    /// The quick menu; its first three children are its items.
    ObjectRef SettingPanel;
    Ref<Text> CashTextHomePanel;
    Ref<Image> SoundButton;
    Sprite SoundOn;
    Sprite SoundOff;
    Sprite SoundOnNew;
    Sprite SoundOffNew;
    Sprite VibrateOn;
    Sprite VibrateOff;
    ObjectRef settingIcon;
    std::vector<Sprite> Building;
    Ref<Image> BuildingSP;
    std::string Currentscreen;
    bool isSettingIsOpen = false;
    /// How the current scene was reached: "GOretry", "Pretry", "PHome" or empty.
    static inline std::string HomeFrom;
    std::vector<Color> RoadColor;
    int SavedROadColor = 0;
    std::vector<ObjectRef> allRoadForColor;
    Ref<Text> GarageCash;
    int OrderspriteAndOrderstring = 0;
    ObjectRef pController;
    std::vector<Sprite> avtarSprite;
    ObjectRef IndicatorPanel;

    static constexpr double kOverlayTween = 0.5;
    static constexpr double kPauseDelay = 0.6;
    static constexpr float kQuickMenuDrop = 328.0f;
    /// The store page's address before the application identifier.
    static constexpr const char* kStorePagePrefix =
        "https://play.google.com/store/apps/details?id=";

    /// Writes the screen state (and traces it).
    void setScreen(const std::string& state);

    void PlayGameBtnClick();
    void OnAudioBtnClick();
    void RateUsBtnClick();
    void RateletterBtnClick();
    void RateNowButtonCLick();
    void ShareTextInAnroid();
    void ExitYesButtonClick();
    void ExitNoButtonClick();
    void PlayScreenPauseButtonClick();
    void PlayScreenResumeButtonClick();
    void PlayScreenRetryButtonClick();
    void PlayScreenHomeButtonClick();
    void SettingsBtnClick();
    /// The quick menu is open. It keeps this state of its own: `isSettingIsOpen` is shared
    /// with the settings strip, which writes it as it folds and unfolds.
    bool quickMenuOpen() const { return quickMenuOpen_; }
    /// The garage badge: shown with 1000 cash or more while a normal car is still locked.
    void CheckForButtonState();
    /// True when every normal car 1 to 8 is unlocked.
    bool getNumberOfUnlockedCar() const;
    /// The device's back key, answered from the screen state.
    void OnBackKey();
    /// Sets the time scale after the pause delay (cancelled by a resume).
    void PauseGameTimeScale(float i);

    /// The play-screen controls go at a crash and the finish and come back with a second
    /// chance.
    void hidePController();
    void showPController();
    /// Something is up over the play screen (a dimmed overlay, the level-end rating
    /// prompt, a consent window, the garage, the gift, a full-screen ad): no press reaches
    /// the touch gate.
    bool overlayOpen() const;
    /// An overlay that holds a level in play while it is up, as the pause panel does.
    bool holdingOverlay() const;
    /// The player's car is on its way through a level: set off, not crashed, not finished.
    static bool levelBeingDriven();

    /// The road colour indices drawn from for a saved choice, both ends included.
    static void roadColourRange(int saved, int& low, int& high);
    /// The game's page in the store.
    std::string storePage() const;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void scaleOverlay(GameObject* overlay, float to);
    void showDimmer(bool on);
    void closeQuickMenu();
    void setSoundSprite();
    void reload(const char* from);
    void pressed(const char* name);
    void quickMenu();
    bool quickMenuOpen_ = false;
    void holdForOverlays();

    /// An overlay holds the level (or is about to, after the pause delay).
    bool overlayHold_ = false;
};

} // namespace cs
