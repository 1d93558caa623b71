/*
 * Plays a walk cycle with a routine that polls PlayWalkAnimation once a frame. Starting sets the
 * flag and launches the routine; stopping just clears the flag, and the routine itself then
 * restores the standing sprite and ends.
 */
#include "driving/SpriteAnimator.h"

#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace cs {

void SpriteAnimator::start() {
    // Seconds per frame: 6 frames a second gives about 0.167.
    calulated_FPS = 1.0f / FPS;
    sp = gameObject().getComponent<SpriteRenderer>();
    if (const SpriteRenderer* r = sp.get()) {
        initialSprite = r->sprite;
    }
}

void SpriteAnimator::PlayWalkingAnimation() {
    if (!set) {
        set = true;
        // The first step, which runs at once, already turns to the next frame.
        FPS_Counter = calulated_FPS;
    }
    PlayWalkAnimation = true;
    startRoutine(stepWalk());
}

Routine SpriteAnimator::stepWalk() {
    for (;;) {
        // The stop is noticed on the routine's next step, so the last walking frame can stay up
        // for one more frame.
        if (!PlayWalkAnimation) {
            if (SpriteRenderer* r = sp.get()) {
                r->sprite = initialSprite;
            }
            FPS_Counter = 0.0f;
            set = false;
            co_return;
        }
        FPS_Counter += static_cast<float>(engine().time().deltaTime());
        if (FPS_Counter >= calulated_FPS) {
            // Time beyond the period is dropped: with 0.1 second updates and a 0.167 period, the
            // picture changes every 0.2 seconds.
            FPS_Counter = 0.0f;
            if (SpriteRenderer* r = sp.get(); r != nullptr && !sprites.empty()) {
                // The list can be replaced by a shorter one between walks, so the kept index is
                // checked before use.
                if (currentSprite < 0 || currentSprite >= static_cast<int>(sprites.size())) {
                    currentSprite = 0;
                }
                r->sprite = sprites[static_cast<size_t>(currentSprite)];
            }
            ++currentSprite;
            if (currentSprite >= static_cast<int>(sprites.size())) {
                currentSprite = 0;
            }
        }
        co_await NextFrame{};
    }
}

} // namespace cs
