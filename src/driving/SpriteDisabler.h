#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace cs {

/// A small marker on a road line: an arrow that bobs to and fro, or a sprite that pops
/// and fades when the car reaches it.
class SpriteDisabler : public Component {
public:
    /// Pops and fades at the car; without it the sprite is hidden and only bobs.
    bool disableOnColllide = false;
    bool UpdownAnimationX = false;
    bool UpdownAnimationY = false;

    /// How far the bob goes, and in how long each way.
    static constexpr float kBob = 0.3f;
    static constexpr double kBobTime = 0.5;
    static constexpr double kPopTime = 0.5;

    /// The scale a marker pops to: a small one settles at half a unit across, any other
    /// grows by 1.6.
    static Vec3 popScale(Vec3 scale);

protected:
    void start() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace cs
