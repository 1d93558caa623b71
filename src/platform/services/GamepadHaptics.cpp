/*
 * Turns one haptic kind into two separate outputs: a pulse length handed to the browser page and a
 * two-motor rumble handed to the gamepads. Both come from fixed switches, where a value outside
 * the cases gives zero strength and zero length.
 */
#include "platform/services/GamepadHaptics.h"

#include "platform/services/BrowserPage.h"

#include "platform/input/Gamepads.h"

namespace cs {

GamepadHaptics::Rumble GamepadHaptics::rumbleFor(HapticKind kind) {
    switch (kind) {
    case HapticKind::Light:
        return {0.15f, 0.35f, 40};
    case HapticKind::Medium:
        return {0.45f, 0.6f, 70};
    case HapticKind::Vibrate:
        return {0.8f, 0.8f, 400};
    }
    return {0.0f, 0.0f, 0};
}

int GamepadHaptics::browserPulseFor(HapticKind kind) {
    switch (kind) {
    case HapticKind::Light:
        return 15;
    case HapticKind::Medium:
        return 35;
    case HapticKind::Vibrate:
        return 400;
    }
    return 0;
}

void GamepadHaptics::deliver(HapticKind kind) {
    // A phone's motor in the browser build; nothing on the desktop.
    BrowserPage::vibrate(browserPulseFor(kind));
    // The pointer may be null, so it is tested before the count.
    if (pads_ != nullptr && pads_->count() > 0) {
        const Rumble r = rumbleFor(kind);
        pads_->rumble(r.low, r.high, r.milliseconds);
    }
}

} // namespace cs
