/*
 * Writes "traffic" records to the engine's trace, told apart by their "what" field. Each method
 * asks whether tracing is enabled before it builds the event, so a run without tracing skips that
 * work.
 */
#include "driving/TrafficTrace.h"

#include "platform/core/Engine.h"
#include "platform/trace/Trace.h"

namespace cs {

void TrafficTrace::emit(Engine& engine, const char* what, int crossing, int spawner) {
    Trace& trace = engine.trace();
    if (trace.enabled()) {
        trace.emit("traffic", TraceEvent()
                                  .str("what", what)
                                  .integer("crossing", crossing)
                                  .integer("spawner", spawner));
    }
}

void TrafficTrace::spawn(Engine& engine, bool reused, int crossing, int spawner) {
    Trace& trace = engine.trace();
    if (trace.enabled()) {
        trace.emit("traffic", TraceEvent()
                                  .str("what", "spawn")
                                  .integer("crossing", crossing)
                                  .integer("spawner", spawner)
                                  .boolean("reused", reused));
    }
}

// The outcome goes out as text, "reused" or "launched", where spawn() writes a boolean. The
// spawner is fixed at 0, so train records carry the same crossing and spawner fields as car
// records.
void TrafficTrace::train(Engine& engine, bool reused, int crossing) {
    Trace& trace = engine.trace();
    if (trace.enabled()) {
        trace.emit("traffic", TraceEvent()
                                  .str("what", "train")
                                  .str("train", reused ? "reused" : "launched")
                                  .integer("crossing", crossing)
                                  .integer("spawner", 0));
    }
}

// This record has no crossing or spawner field, so a reader of the trace must not expect them
// here.
void TrafficTrace::beep(Engine& engine) {
    Trace& trace = engine.trace();
    if (trace.enabled()) {
        trace.emit("traffic", TraceEvent().str("what", "beep"));
    }
}

} // namespace cs
