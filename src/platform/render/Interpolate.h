#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/geometry/Affine2.h"
#include "platform/math/Vec2.h"

#include <array>

namespace cs {

/// Draws an object that moves in fixed steps (and its children) blended between its last
/// two steps by the frame's share of the next step, so motion looks smooth at any frame
/// rate. Movement made outside the fixed steps shows at once. With `follow` set it instead
/// shifts by what that object's blend shifts it: a camera that tracks the car.
///
/// With `smoothSteps` above 1 the object is drawn along the path its last steps took, at
/// the distance it had covered on average over that many steps: a mover that pauses for a
/// step now and then glides on instead of stuttering, a little behind where it is.
class Interpolate : public Component {
public:
    ObjectRef follow;
    /// Steps the drawn distance is averaged over (1: a plain blend of the last two steps).
    int smoothSteps = 1;
    static constexpr int kMaxSmoothSteps = 6;

    /// Takes the placement after a fixed step (called by the drawing system).
    void record();
    /// Before a frame's steps: a placement changed since the last step (by a tween or by
    /// hand) restarts the blend from there instead of sliding across the jump.
    void checkMoved();
    /// Drops the history: the next steps start afresh from where the object is (teleports).
    void snap() { count_ = 0; }
    /// The world-space map from where the object is to where it is drawn; false for none.
    bool correction(float alpha, Affine2& out);
    /// Where the object is drawn at `alpha` (its placement when there is no correction).
    Vec2 drawnPosition(float alpha, float* angle = nullptr);

private:
    struct Placement {
        Vec2 at;
        float angle = 0.0f;
        float travelled = 0.0f; // path length from the oldest kept step
    };
    static constexpr int kKept = kMaxSmoothSteps + 2;
    const Placement& kept(int i) const; // 0 the oldest kept, count_ - 1 the latest
    bool movedSinceStep() const;
    void restartAtCurrent();
    /// Mean path length over [from, to] in steps from the oldest kept one.
    float meanTravelled(float from, float to) const;
    std::array<Placement, kKept> ring_{};
    int first_ = 0;
    int count_ = 0;
};

} // namespace cs
