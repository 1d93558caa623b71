#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace cs {

class Image;

/// The chosen car shown large above the strip; showing a car also dresses the player's car.
class SelectedCarPanelControl : public Component {
public:
    static inline SelectedCarPanelControl* Instance = nullptr;
    /// Shows a normal or video car.
    ObjectRef FirstCarDisplay;
    /// One picture per elite car, in id order.
    ObjectRef VIPCarDisplay;
    Ref<Image> FirstCarShadow;
    Ref<Image> FirstCar;

    void showTheSelectedCar(const Sprite& carSprite, const Sprite& shadowSprite, bool isVIP,
                            int carId);

protected:
    void awake() override { Instance = this; }
    void onDestroy() override;
};

} // namespace cs
