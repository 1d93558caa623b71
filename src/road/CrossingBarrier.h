#pragma once

#include "platform/core/Component.h"

namespace cs {

/// A railway crossing's barrier arm: swings across the road while a train is near and
/// back beside it once the train has gone. Turned about its hinge (its object's place).
class CrossingBarrier : public Component {
public:
    /// Angles relative to the crossing, degrees: lying beside the road, and across it.
    float openAngle = 90.0f;
    float closedAngle = 0.0f;
    bool lowered = false;
    /// Degrees a second.
    float swingSpeed = 120.0f;

protected:
    void update() override;
};

} // namespace cs
