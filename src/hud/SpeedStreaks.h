#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace cs {

class Image;

/// Faint light streaks along the road's edges beside the car once it runs above three
/// quarters of its top speed; they sweep back past it and fade out as it slows. Drawn on the
/// play screen's canvas, under its bars, at the car's place and heading as the camera shows
/// it; it reads the car and changes nothing of it.
class SpeedStreaks : public Component {
public:
    std::vector<Ref<Image>> streaks;

    /// How strongly they show now, 0 to 1.
    float intensity() const { return intensity_; }
    /// The part of top speed above which they come.
    static constexpr float kFrom = 0.75f;

protected:
    void start() override;
    void update() override;

private:
    float intensity_ = 0.0f;
    std::vector<float> along_;
};

} // namespace cs
