/*
 * Records a pulse in the trace before passing it to the subclass's deliver(); a missing or
 * disabled trace skips only the record, and the pulse is still delivered.
 */
#include "platform/services/Haptics.h"

#include "platform/trace/Trace.h"

namespace cs {

const char* Haptics::name(HapticKind kind) {
    switch (kind) {
    case HapticKind::Light:
        return "light";
    case HapticKind::Medium:
        return "medium";
    case HapticKind::Vibrate:
        return "vibrate";
    }
    return "light";
}

void Haptics::pulse(HapticKind kind) {
    if (trace_ != nullptr && trace_->enabled()) {
        trace_->emit("haptic", TraceEvent().str("kind", name(kind)));
    }
    deliver(kind);
}

} // namespace cs
