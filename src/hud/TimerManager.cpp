/*
 * Measures spans as the difference between two readings of one unscaled clock, so each start call
 * has to come before its end call.
 */
#include "hud/TimerManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"

namespace cs {

void TimerManager::awake() {
    keepSingleInstance(this, Instance);
}

void TimerManager::onDestroy() {
    releaseSingleInstance(this, Instance);
}

float TimerManager::now() const {
    // Real time: a paused game (time scale 0) still counts.
    return static_cast<float>(engine().time().unscaledTime());
}

void TimerManager::recordTime() {
    recordedTime = now();
}

void TimerManager::IncreaseTime() {
    currentTime = now();
    // recordedTime stays as it was, so every call needs a fresh recordTime or the same stretch is
    // added twice. A drive from 12 to 45 adds 33.
    AdTimer += currentTime - recordedTime;
}

void TimerManager::onApplicationFocus(bool focused) {
    if (!focused) {
        TimeAtPause = now();
        return;
    }
    TimeAtFocus = now();
    PauseTimer = TimeAtFocus - TimeAtPause;
}

} // namespace cs
