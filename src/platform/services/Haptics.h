#pragma once

namespace cs {

class Trace;

enum class HapticKind { Light, Medium, Vibrate };

/// Haptic feedback: light and medium impacts and a plain vibration. Every pulse is written
/// to the trace ("haptic", kind), whether or not the device can feel it.
class Haptics {
public:
    virtual ~Haptics() = default;

    void setTrace(Trace* trace) { trace_ = trace; }
    void pulse(HapticKind kind);
    void light() { pulse(HapticKind::Light); }
    void medium() { pulse(HapticKind::Medium); }
    void vibrate() { pulse(HapticKind::Vibrate); }

    /// "light", "medium" or "vibrate".
    static const char* name(HapticKind kind);

protected:
    virtual void deliver(HapticKind kind) = 0;

private:
    Trace* trace_ = nullptr;
};

} // namespace cs
