#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

namespace cs {

class TargetWalker;

/// The play camera: shows a random stretch of the background map, then follows the car
/// from the start line, keeping the car where it was on screen, until a crash or the finish.
class Cam : public Component {
public:
    /// Camera minus car while following.
    Vec3 offset;
    Ref<TargetWalker> Car;
    bool followCamera = false;
    /// The background map, if the scene has one.
    ObjectRef map;
    /// Car minus camera when following started.
    float xoff = 0.0f;
    float yoff = 0.0f;
    ObjectRef thisCam;
    ObjectRef thisCar;

    void StartFollowCamera();

    /// How far the map may be moved up or down.
    static constexpr float kMapShift = 10.0f;
    /// The camera's depth while following.
    static constexpr float kDepth = -10.0f;

protected:
    void awake() override;
    void lateUpdate() override;

private:
    GameObject* car();
};

} // namespace cs
