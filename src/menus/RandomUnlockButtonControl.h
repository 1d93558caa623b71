#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"

namespace cs {

class GarageControl;
class Image;

/// The random cash unlock: 1000 cash for a random locked car of the current normal page.
/// Pulses while it can be afforded, dims while it cannot or while a draw runs.
class RandomUnlockButtonControl : public Component, public PointerPressHandler {
public:
    static constexpr int kPrice = 1000;
    float InitialScale = 1.0f;
    bool hasCash = false;
    bool animationSet = false;
    Ref<Image> OverlayImage;
    bool stopClickActivity = false;
    Ref<GarageControl> Garage;
    bool disabling = false;

    void OnButtonPressed();
    /// Shrinks the button away and then hides it.
    void DisableTheButton();

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

} // namespace cs
