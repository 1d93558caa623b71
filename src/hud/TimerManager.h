#pragma once

#include "platform/core/Component.h"

namespace cs {

/// Adds up the real time spent driving over the whole run of the application, and how long
/// the last absence of focus lasted. One instance survives every scene load.
class TimerManager : public Component {
public:
    static inline TimerManager* Instance = nullptr;
    float AdTimer = 0.0f;
    float PauseTimer = 0.0f;
    float recordedTime = 0.0f;
    float currentTime = 0.0f;
    float TimeAtPause = 0.0f;
    float TimeAtFocus = 0.0f;

    /// A drive begins.
    void recordTime();
    /// A drive ends (crash or finish): its length goes into AdTimer.
    void IncreaseTime();

    void onApplicationFocus(bool focused) override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    float now() const;
};

} // namespace cs
