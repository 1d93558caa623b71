#pragma once

#include "platform/core/Component.h"

namespace cs {

/// A turn of the home picture's road: a decorative car that reaches it takes its heading.
class RotateAndMoveCar : public Component {
public:
    float Angle = 0.0f;

    void onTriggerEnter(Collider& other) override;
};

} // namespace cs
