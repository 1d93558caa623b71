#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

#include <vector>

namespace cs {

class SpriteRenderer;

/// A figure's walk cycle: swaps the sprite through `sprites` at `FPS` frames a second
/// while the walk plays, and shows the standing sprite again once it stops.
class SpriteAnimator : public Component {
public:
    std::vector<Sprite> sprites = std::vector<Sprite>(4);
    bool PlayWalkAnimation = false;
    Sprite initialSprite;
    /// The frame shown next; kept over a stop, so a new walk goes on where the last ended.
    int currentSprite = 0;
    float FPS = 6.0f;
    float FPS_Counter = 0.0f;
    float calulated_FPS = 0.0f;
    Ref<SpriteRenderer> sp;
    /// The counter is primed for this walk.
    bool set = false;

    /// Starts a stepping routine; a call before the last one has seen a stop adds another,
    /// and the frames then go round once per routine per period.
    void PlayWalkingAnimation();
    void StopWalkingAnimation() { PlayWalkAnimation = false; }

protected:
    void start() override;

private:
    Routine stepWalk();
};

} // namespace cs
