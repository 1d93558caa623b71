#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"
#include "platform/math/Color.h"
#include "platform/tween/TweenManager.h"

#include <string>
#include <vector>

namespace cs {

class Button;
class Image;
class RandomUnlockButtonControl;
class RewardedVideoButtonControl;
class ScrollRect;
class SelectedCarPanelControl;
class SubGarageControl;
class Text;

/// The garage screen: a strip of car pages that snaps to whole pages, the label naming the
/// current page's kind, the page dots, the random cash unlock and video-for-cash buttons,
/// the video count of the video cars and the back button.
class GarageControl : public Component {
public:
    static inline GarageControl* Instance = nullptr;
    Ref<ScrollRect> SR;
    /// One per page in strip order; each carries its page's SubGarageControl.
    std::vector<Ref<Image>> SubPanels;
    bool dragging = false;
    int SelectedSubPanelNumber = 0;
    int previousSubPanelNumber = 0;
    /// One dot per page, in page order.
    ObjectRef ScrollIndicators;
    Color scrollOnColor = Color::white();
    Color scrollOffColor = Color::white();
    Ref<Image> UnlockTypePanel;
    Ref<Text> UnlockTypeText;
    Color NormalUnlockColor = Color::white();
    Color VideoUnlockColor = Color::white();
    Color legendarUnlockColor = Color::white();
    Ref<RandomUnlockButtonControl> RandomUnLockButton;
    Ref<RewardedVideoButtonControl> CashRewardedButton;
    Ref<SelectedCarPanelControl> SCPC;
    bool startComplete = false;
    TemplateId MoneyParticle;
    TemplateId MoneyText;
    bool disableScrolling = false;
    bool FirstMoveDone = false;
    Ref<Button> BackButton;

    /// Shows the garage (the home screen's garage button and the garage shortcut).
    void open();
    int pageCount() const { return static_cast<int>(SubPanels.size()); }
    SubGarageControl* page(int index) const;

    int GetSelectedCarPanelIndex() const;
    void GotoDirectCurrentSeletedPanel(int selectedPanelNo);
    void LerpToButton();
    int GetCurrentSubPanelNumber(bool smallSwipe, int direction);
    void ButtonAtivity();
    void represetAllTheButtons();
    void unlockRandomColor();
    void EndOfCharacterUlock();
    void OnBackButtonPressed();
    /// One rewarded video watched for video car CarId.
    void OnReceivedCarReward(int CarId);
    /// The +amount effect at the video-for-cash button; the cash is already paid.
    void GiveDollar(int amount);
    /// A locked video car's press: one of its videos, paid out to OnReceivedCarReward.
    void showCarVideo(int carId);
    /// Jump to a page at once (a page dot's press), as a slow drag would snap there.
    void selectPage(int index);
    /// The current page sways while the roulette draws.
    void startStripAnimation();
    void stopStripAnimation();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

private:
    void changeLabel(const Color& colour, const std::string& text);
    void closeTouchGate();
    TweenHandle sway_;
    int tracedPage_ = -1;
    /// The home screen was up when the garage opened (and makes way while it is open).
    bool homeUnder_ = false;
};

} // namespace cs
