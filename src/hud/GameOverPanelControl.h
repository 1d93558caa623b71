#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"

#include <string>

namespace cs {

class GameCanvasControl;
class Image;
class TargetWalker;
class Text;

/// The panel that ends a run. After a crash it may first offer a second chance (a rewarded
/// video) with a 5-second ring; after the finish it shows the cash earned, the
/// double-money button and, every fifth level, the rating prompt. It always ends with one
/// big button that shows an interstitial and reloads the game scene.
class GameOverPanelControl : public Component {
public:
    static inline GameOverPanelControl* Instance = nullptr;
    Ref<GameCanvasControl> GCC;
    Ref<TargetWalker> Car;
    ObjectRef SecondChancePanel;
    ObjectRef NoThanksButton;
    ObjectRef LevelCompleteButton;
    Ref<Image> FillCircle;
    float SeceondChanceCounter = 0.0f;
    float SecondChanceMaxTime = 5.0f;
    bool activateTimer = false;
    bool secondChanceTaken = false;
    Ref<Text> CompleteLevelText;
    Ref<Text> CashEarnedText;
    Ref<Image> TipsEarnedPanel;
    Ref<Image> DoubleEarningButton;
    bool isRewardedVideoAvailable = false;
    TemplateId MoneyParticle;
    TemplateId MoneyText;
    ObjectRef CashTextPanel;
    Ref<Text> RestartCollectedText;
    Ref<Text> RestratEarnedText;
    bool Money2XCollected = false;
    /// The countdown's ticking, on while the ring runs with sound on.
    bool ASContinue = false;
    ObjectRef Dpanel;
    ObjectRef RateUSPanel;

    static constexpr double kFinishWait = 1.6;
    static constexpr double kCrashWait = 1.25;
    static constexpr float kDimmed = 0.75f;

    /// Completing this level raises the rating prompt (while no review was given).
    static bool ratingLevel(int completedLevel);

    void ResetPanel();
    void OnSecondChanceButtonPressed();
    void OnNoThanksButtonPressed();
    void OnCollect2XbuttonPressed();
    void OnLevelCOmpleteButtonPressed();
    void Give2XMoney();
    void OpenLevelCompleteButton();
    void showInterestitial() { OpenLevelCompleteButton(); }

protected:
    void awake() override { Instance = this; }
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

private:
    void afterWait();
    void closeOffer();
    void showRestartCash(bool evenZero);
    void setDoubleButton(bool interactable);
    bool levelComplete() const;
    bool rewardAvailable() const;
    int runCash() const;
    Image* dimmer() const;
    Text* firstChildText(GameObject* o) const;

    int lastTick_ = 0;
    /// The offer has begun to close, and the closing button has come up: each once per
    /// opening of the panel, however often their buttons are pressed meanwhile.
    bool offerClosing_ = false;
    bool closingOpened_ = false;
};

} // namespace cs
