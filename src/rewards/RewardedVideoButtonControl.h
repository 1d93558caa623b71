#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"

namespace cs {

class GarageControl;
class Image;

/// The garage's watch-a-video-for-cash button: shows a rewarded video that pays 100 cash,
/// and pulses while the player has less than a random unlock costs.
class RewardedVideoButtonControl : public Component, public PointerPressHandler {
public:
    float InitialScale = 1.0f;
    bool hasCash = false;
    bool hasRewardedVideo = false;
    bool animationSet = false;
    Ref<Image> OverlayImage;
    bool stopClickActivity = false;
    bool disabling = false;
    Ref<GarageControl> Garage;
    bool rewardedVideoCheckingCalled = false;

    void OnButtonPressed();
    void DisableTheButton();

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool videoReady() const;
};

} // namespace cs
