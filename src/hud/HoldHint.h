#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

class Image;
class Text;

/// The play screen's press-and-hold hint ("HOLD TO DRIVE"): up at each level start until the
/// finger first holds, gone while the level-end panel is up, and back after a second chance,
/// pulsing, until the finger holds again. It follows the car's flags and changes none.
class HoldHint : public Component {
public:
    Ref<Image> plate;
    Ref<Image> hand;
    Ref<Text> label;

    /// Waiting for the finger (shown, or fading in).
    bool waiting() const { return waiting_; }
    /// Waiting after a second chance: the hint pulses.
    bool pulsing() const { return waiting_ && pulsing_; }
    /// How much of it shows now, 0 to 1.
    float shown() const { return alpha_; }

protected:
    void update() override;

private:
    void apply(float alpha, float scale);

    bool waiting_ = true;
    bool pulsing_ = false;
    bool wasOver_ = false;
    float alpha_ = 1.0f;
    double phase_ = 0.0;
};

} // namespace cs
