#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/Sprite.h"

namespace cs {

/// The player's car. So far it carries what the scene set-up hands it and the run state the
/// destination and the sound read; driving along the road comes with the car itself.
class TargetWalker : public Component {
public:
    static inline TargetWalker* Inst = nullptr;
    /// The drop shadow; the car changer gives it the body's picture.
    ObjectRef CarShadow;
    /// The brake-light glow behind the car.
    ObjectRef CarLightShadow;
    /// The body's picture with the brake lights on and off, per chosen car.
    Sprite LightOnSprite;
    Sprite LightOffSprite;
    /// Parent of the road pieces, in driving order.
    ObjectRef Roads;
    bool LevelComplete = false;
    bool GameOver = false;
    /// Colour of the skid marks, per chosen car.
    ColorGradient SkidMarkColor;
    /// The driver figure drawn on the car.
    ObjectRef PlayerSprite;

protected:
    void awake() override { Inst = this; }
    void onDestroy() override;
};

} // namespace cs
