#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace cs {

class TargetWalker;

/// Rides on the player's car: beeps once when a traffic car comes close in front or at
/// either side.
class EnemyCarDetector : public Component {
public:
    bool activateRayCasting = true;
    /// The car beeped at last.
    ObjectRef RayCastHitCar;
    Ref<TargetWalker> Car;
    /// Mask of the "EnemyCar" physics layer.
    uint32_t layer_mask = 0;

    static constexpr float kAhead = 1.5f;
    static constexpr float kBeside = 1.0f;

protected:
    void start() override;
    void update() override;
};

} // namespace cs
