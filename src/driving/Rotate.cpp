#include "driving/Rotate.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <cmath>
#include <numbers>

namespace cs {

void Rotate::start() {
    // A flat picture starts square to the view; its width at that moment is its full width.
    angle = {0.0f, 0.0f, transform().localRotation()};
    width_ = transform().localScale().x;
}

void Rotate::update() {
    angle.y += kDegreesPerSecond * static_cast<float>(engine().time().deltaTime());
    apply();
}

void Rotate::apply() {
    const float radians = angle.y * std::numbers::pi_v<float> / 180.0f;
    Vec3 scale = transform().localScale();
    scale.x = width_ * std::cos(radians);
    transform().setLocalScale(scale);
    transform().setLocalRotation(angle.z);
}

} // namespace cs
