#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/geometry/Affine2.h"
#include "platform/math/Vec2.h"

namespace cs {

/// Draws an object that moves in fixed steps (and its children) blended between its last
/// two steps by the frame's share of the next step, so motion looks smooth at any frame
/// rate. Movement made outside the fixed steps shows at once. With `follow` set it instead
/// shifts by what that object's blend shifts it: a camera that tracks the car.
class Interpolate : public Component {
public:
    ObjectRef follow;

    /// Takes the placement after a fixed step (called by the drawing system).
    void record();
    /// Before a frame's steps: a placement changed since the last step (by a tween or by
    /// hand) restarts the blend from there instead of sliding across the jump.
    void checkMoved();
    /// Drops the history: the next steps start afresh from where the object is (teleports).
    void snap() { steps_ = 0; }
    /// The world-space map from where the object is to where it is drawn; false for none.
    bool correction(float alpha, Affine2& out);

private:
    Vec2 previous_{}, current_{};
    float previousAngle_ = 0.0f, currentAngle_ = 0.0f;
    int steps_ = 0;
};

} // namespace cs
