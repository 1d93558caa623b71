#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/Sprite.h"

#include <vector>

namespace cs {

class Transform;
class TargetWalker;

/// Dresses the player's car as the chosen car ("CarType", "CarId"): body with the brake
/// lights off and on, shadow, brake-light glow, skid-mark colour, exhaust smoke and the
/// elite cars' decorations. The per-car lists are in id order, one entry per car of a kind.
class CarChanger : public Component {
public:
    static inline CarChanger* Instance = nullptr;
    Ref<TargetWalker> Car;
    ObjectRef CarSmoke;
    ColorGradient NormalSkidMarkColor;
    std::vector<ColorGradient> VIPSkidMarkColors;
    std::vector<Sprite> NormalCarLightOffSprites;
    std::vector<Sprite> NormalCarLightOnSprites;
    std::vector<Color> NormalCarBottomLightColors;
    std::vector<float> NormlCarBottomLightPosition;
    std::vector<Sprite> VideoCarLightOffSprites;
    std::vector<Sprite> VideoCarLightOnSprites;
    std::vector<Color> VideoCarBottomLightColors;
    std::vector<float> VideoCarBottomLightPosition;
    std::vector<Sprite> VIPCarLightOffSprites;
    std::vector<Sprite> VIPCarLightOnSprites;
    std::vector<Color> VIPCarBottomLightColors;
    std::vector<float> VIPCarBottomLightPosition;
    std::vector<ObjectRef> VIPOObjectToActivate;

    /// Applies the stored choice to `Car`. A kind other than the three, or an id beyond
    /// its kind's lists, leaves the car as it is.
    void ChangeCar();

    /// Seats the driver figure for a car id (the same seat for every kind); ids without a
    /// seat of their own leave the figure as it is, and a scale once set stays.
    static void placeDriver(Transform& figure, int carId);

protected:
    void awake() override { Instance = this; }
    void onEnable() override { ChangeCar(); }
    void onDestroy() override;
};

} // namespace cs
