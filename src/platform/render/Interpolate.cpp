#include "platform/render/Interpolate.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace cs {

void Interpolate::record() {
    const Transform& t = transform();
    previous_ = current_;
    previousAngle_ = currentAngle_;
    current_ = t.position().xy();
    currentAngle_ = t.rotation();
    if (steps_ < 2) {
        ++steps_;
    }
}

void Interpolate::checkMoved() {
    if (steps_ == 0) {
        return;
    }
    const Transform& t = transform();
    const Vec2 now = t.position().xy();
    const float angle = t.rotation();
    if (now.x != current_.x || now.y != current_.y || angle != currentAngle_) {
        previous_ = current_ = now;
        previousAngle_ = currentAngle_ = angle;
    }
}

bool Interpolate::correction(float alpha, Affine2& out) {
    const Transform& t = transform();
    const Vec2 now = t.position().xy();
    const float angle = t.rotation();
    if (steps_ < 2) {
        return false;
    }
    if (now.x != current_.x || now.y != current_.y || angle != currentAngle_) {
        // Moved since the last step (placed by a tween or by hand): show it where it is.
        previous_ = current_ = now;
        previousAngle_ = currentAngle_ = angle;
        return false;
    }
    const Vec2 at = Vec2::lerp(previous_, current_, alpha);
    const float turn = std::remainder(currentAngle_ - previousAngle_, 360.0f);
    const float drawnAngle = previousAngle_ + turn * alpha;
    // Rotate about the object by the angle still to come, then slide back along the step.
    out = Affine2::translation(at) * Affine2::trs({}, drawnAngle - currentAngle_, {1, 1}) *
          Affine2::translation(-current_);
    return true;
}

} // namespace cs
