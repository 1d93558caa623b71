/*
 * Turns interface changes into "ui" and "panel" trace events, building an event only after
 * checking that tracing is enabled.
 */
#include "hud/HudTrace.h"

#include "platform/core/Engine.h"

namespace cs {

void HudTrace::ui(Engine& engine, std::string_view name, std::string_view state) {
    if (engine.trace().enabled()) {
        engine.trace().emit("ui", TraceEvent().str("name", name).str("state", state));
    }
}

void HudTrace::panel(Engine& engine, std::string_view state) {
    if (engine.trace().enabled()) {
        engine.trace().emit("panel", TraceEvent().str("state", state));
    }
}

// Uses the same "panel" event as the plain states, with the ring's remaining share added as a
// number, 1 being a full ring.
void HudTrace::panelOffer(Engine& engine, float fill) {
    if (engine.trace().enabled()) {
        engine.trace().emit("panel", TraceEvent().str("state", "offer").num("fill", fill));
    }
}

void HudTrace::panelClosing(Engine& engine, std::string_view label) {
    if (engine.trace().enabled()) {
        engine.trace().emit("panel", TraceEvent().str("state", "closing").str("label", label));
    }
}

} // namespace cs
