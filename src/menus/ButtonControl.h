#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Sprite.h"
#include "platform/ui/PointerEvent.h"

namespace cs {

class Image;
class RectTransform;
class SelectedCarPanelControl;
class SubGarageControl;
class Text;

/// One car of a garage page: locked (a black silhouette, with a badge for a video car or the
/// social-page car), unlocked or chosen. A press chooses an unlocked car, unlocks the
/// social-page car, or asks for a video of a locked video car.
class ButtonControl : public Component, public PointerPressHandler {
public:
    int CarId = 0;
    Sprite selectedBG;
    Sprite UnSelectedBG;
    Ref<Image> Car;
    Ref<Image> CarShadow;
    Sprite CarSprite;
    Sprite CarShadowSprite;
    Color selectedColor = Color::white();
    Color UnselectedColor = Color::white();
    Color SelectionAnimationColor = Color::white();
    Ref<Image> VideoAndInstaDisplay;
    Ref<Image> InstaIcon;
    Ref<Image> VideoIcon;
    int NumberOfVideoRemained = 0;
    Ref<Text> remainingVideoNumberText;
    Color RewardedVideoButtonColor = Color::white();
    bool isInstaButton = false;
    bool isVideoButton = false;
    bool isUnlocked = false;
    bool isSelected = false;
    float savedScale = 1.0f;
    Ref<SubGarageControl> SGC;
    bool animationSet = false;
    Ref<SelectedCarPanelControl> SCPC;
    Ref<RectTransform> VIPCarSprite;
    bool isVIPButton = false;
    ObjectRef WeekDetails;

    void RepresentButton();
    void OnButtonPressed();
    /// One roulette tick: a flash of colour and size.
    void PlaySlectionAnimation();
    /// The unlock flash, four times over.
    void PlayUnlockAnimation();

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    Image* background() const;
    void startHover(RectTransform* picture, float rise);
    void setScale(float s);
};

} // namespace cs
