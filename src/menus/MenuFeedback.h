#pragma once

#include "platform/services/Haptics.h"

namespace cs {

class Engine;

/// What a menu press feels and sounds like: named effects through the sound player, and
/// haptic pulses only while vibration is on ("Vibration" 0).
class MenuFeedback {
public:
    static void sound(const char* name, float volume);
    static void haptic(Engine& engine, HapticKind kind);
    static bool vibrationOn(Engine& engine);
    /// The plain button press: a light pulse and "Button" at half volume.
    static void click(Engine& engine);
};

} // namespace cs
