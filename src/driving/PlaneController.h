#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Templates.h"

namespace cs {

/// Now and then sends an aeroplane across the screen near the car. It runs while its object
/// is active: the start line switches it on, the finish line off.
class PlaneController : public Component {
public:
    static inline PlaneController* Inst = nullptr;
    TemplateId planePrefab;
    ObjectRef CarRef;
    /// Seconds between two chances of a plane.
    float initTime = 5.0f;
    /// 1: the plane comes in from the left; 2: from the right.
    int Side = 1;
    ObjectRef Plane1;

    /// For ever: picks a side, moves beside the car and, one time in three, makes a plane.
    Routine Spawner();

protected:
    void awake() override { Inst = this; }
    void start() override;
    void onDestroy() override;
};

} // namespace cs
