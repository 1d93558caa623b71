#pragma once

#include "platform/core/Component.h"

#include <cstdint>

namespace cs {

/// Counts its label up to `endValue`, closing 7.5 times the remaining gap a second and never
/// by less than 1 a frame. Plays the cash sound on its first frame.
class CashAnimation : public Component {
public:
    int32_t currentValue = 0;
    int32_t endValue = 0;
    bool soundPlayed = false;

    static constexpr float kRate = 7.5f;

    /// One frame of the count: the step it takes from `current` towards `end` after `dt`.
    static int32_t next(int32_t current, int32_t end, float dt);

protected:
    void update() override;
};

} // namespace cs
