#pragma once

#include "platform/services/Haptics.h"

#include <cstdint>

namespace cs {

class Gamepads;

/// Desktop haptics: a rumble on every connected gamepad, nothing without one; in the
/// browser, the phone's own vibration as well.
class GamepadHaptics final : public Haptics {
public:
    struct Rumble {
        float low;  ///< the heavy motor, [0, 1]
        float high; ///< the light motor, [0, 1]
        uint32_t milliseconds;
    };

    explicit GamepadHaptics(Gamepads* pads) : pads_(pads) {}
    /// How each kind feels: short and soft for light, firmer for medium, long for vibrate.
    static Rumble rumbleFor(HapticKind kind);
    /// A phone's pulse in the browser, in milliseconds: a tap for light, a knock for medium.
    static int browserPulseFor(HapticKind kind);

protected:
    void deliver(HapticKind kind) override;

private:
    Gamepads* pads_;
};

} // namespace cs
