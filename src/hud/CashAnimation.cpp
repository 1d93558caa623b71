/*
 * Moves a cash label towards its target frame by frame, fast at first and slower as the gap
 * closes.
 */
#include "hud/CashAnimation.h"

#include "hud/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

namespace cs {

int32_t CashAnimation::next(int32_t current, int32_t end, float dt) {
    if (current < end) {
        // Taken in 64 bits, because the gap between two 32-bit values can overflow 32 bits.
        const float gap = static_cast<float>(static_cast<int64_t>(end) - current);
        // With a gap of 1000 and a frame of 0.02 s the step is 150; with a gap of 5 it would be
        // 0.75, so the floor of 1 keeps the count moving.
        const float step = std::max(1.0f, dt * gap * kRate);
        const int64_t moved = static_cast<int64_t>(current) + static_cast<int64_t>(step);
        current = static_cast<int32_t>(std::min<int64_t>(moved, end));
    }
    // A value already above the end drops to it at once; only upward counts are animated.
    return current >= end ? end : current;
}

void CashAnimation::update() {
    if (!soundPlayed) {
        if (AudioManager* sound = AudioManager::Instance) {
            sound->playSFX("MoneyCollect", 0.5f);
        }
        soundPlayed = true;
    }
    currentValue = next(currentValue, endValue, static_cast<float>(engine().time().deltaTime()));
    if (Text* label = gameObject().getComponent<Text>()) {
        label->text = " " + std::to_string(currentValue);
    }
}

} // namespace cs
