#pragma once

#include <cstdint>

namespace cs {

/// The clocks of the running game. Scaled time stops when timeScale is 0; unscaled time
/// always runs. Inside a fixed step, deltaTime() is the fixed step.
class Time {
public:
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    double timeScale() const { return timeScale_; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    /// How far the frame is between the last fixed step and the next, in [0, 1): drawing
    /// blends moving bodies by it.
    double fixedAlpha() const {
        return fixedDeltaTime_ > 0.0 ? fixedAccumulator_ / fixedDeltaTime_ : 0.0;
    }

    void setTimeScale(double s) { timeScale_ = s < 0.0 ? 0.0 : s; }
    void setFixedDeltaTime(double dt) { fixedDeltaTime_ = dt > 0.0 ? dt : fixedDeltaTime_; }
    /// Longest frame the game simulates; a longer stall is clipped so steps stay bounded.
    double maximumDeltaTime() const { return maximumDeltaTime_; }

private:
    friend class Engine;

    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double fixedDeltaTime_ = 0.02;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    double timeScale_ = 1.0;
    double maximumDeltaTime_ = 0.25;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace cs
