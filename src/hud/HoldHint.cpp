#include "hud/HoldHint.h"

#include "driving/TargetWalker.h"
#include "hud/GameCanvasControl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
// Gone a quarter of a second after the finger comes down; one pulse a second.
constexpr float kFadePerSecond = 4.0f;
constexpr double kPulsePeriod = 1.0;
constexpr float kPulseScale = 0.1f;
} // namespace

void HoldHint::update() {
    const GameCanvasControl* hud = GameCanvasControl::Instance;
    const TargetWalker* car = hud != nullptr ? hud->Car.get() : nullptr;
    if (car != nullptr) {
        if (car->GameOver || car->LevelComplete) {
            // The level-end panel speaks now.
            wasOver_ = car->GameOver;
            waiting_ = false;
        } else if (wasOver_) {
            // A second chance: the car stands again and waits for the finger.
            wasOver_ = false;
            waiting_ = true;
            pulsing_ = true;
            phase_ = 0.0;
        }
        if (waiting_ && car->TouchDetected) {
            waiting_ = false;
        }
    }
    const auto dt = static_cast<float>(engine().time().deltaTime());
    alpha_ = waiting_ ? 1.0f : std::max(0.0f, alpha_ - kFadePerSecond * dt);
    float scale = 1.0f;
    if (waiting_ && pulsing_) {
        phase_ += dt / kPulsePeriod;
        const auto wave = static_cast<float>(0.5 - 0.5 * std::cos(phase_ * 2.0 * 3.14159265358979));
        alpha_ = 0.45f + 0.55f * wave;
        scale = 1.0f + kPulseScale * wave;
    }
    apply(alpha_, scale);
}

void HoldHint::apply(float alpha, float scale) {
    for (Image* i : {plate.get(), hand.get()}) {
        if (i != nullptr) {
            i->setAlpha(alpha);
        }
    }
    if (Text* t = label.get()) {
        t->setAlpha(alpha);
    }
    gameObject().transform().setLocalScale({scale, scale, 1.0f});
}

} // namespace cs
