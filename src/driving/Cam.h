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

    /// Where the car's middle sits on screen while following, as a share of the view's
    /// height from its top: far enough up that a crossing on a road running down the screen
    /// shows well before the car reaches it, with room ahead on a road running up.
    static constexpr float kCarFromTop = 0.60f;
    /// The framing this camera gives; until the car meets the start line the camera waits at
    /// the height from which the follow offset comes out at it.
    float carFromTop = kCarFromTop;
    /// The camera height that shows a car standing at `carY` `fromTop` of the view's height
    /// from its top, for a view `halfHeight` half high.
    static float framedHeight(float carY, float halfHeight, float fromTop);

    /// How far the map may be moved up or down.
    static constexpr float kMapShift = 10.0f;
    /// The camera's depth while following.
    static constexpr float kDepth = -10.0f;

protected:
    void awake() override;
    void lateUpdate() override;

private:
    GameObject* car();
    // Puts the camera where the car will be framed when its box meets the start line's.
    void frameStart();
    bool followed_ = false;
    ObjectRef startLine_;
};

} // namespace cs
