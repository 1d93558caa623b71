#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"

namespace cs {

/// Keeps a car's drop shadow under it: the shadow wears the car's own picture and falls a
/// fixed distance towards the bottom of the screen whichever way the car points.
class ShadowControl : public Component {
public:
    /// World offset of the shadow from the car.
    Vec2 offset{0.0f, -0.175f};
    ObjectRef CarShadow;

protected:
    void start() override;
    void lateUpdate() override;
};

} // namespace cs
