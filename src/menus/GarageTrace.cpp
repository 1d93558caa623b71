/*
 * Writes garage events to the engine's trace, each under the "garage" name through the one emit
 * helper. Every public method first asks whether tracing is enabled, so no event is built while it
 * is off, then puts the what field ahead of its other fields. Nothing is kept between calls.
 */
#include "menus/GarageTrace.h"

#include "platform/core/Engine.h"

namespace cs {

namespace {
void emit(Engine& engine, TraceEvent& e) {
    engine.trace().emit("garage", e);
}
} // namespace

// For events that need no more than their what value.
void GarageTrace::plain(Engine& engine, std::string_view what) {
    if (engine.trace().enabled()) {
        TraceEvent e;
        e.str("what", what);
        emit(engine, e);
    }
}

void GarageTrace::page(Engine& engine, int page, std::string_view kind) {
    if (engine.trace().enabled()) {
        TraceEvent e;
        e.str("what", "page").integer("page", page).str("kind", kind);
        emit(engine, e);
    }
}

void GarageTrace::chosen(Engine& engine, std::string_view kind, int id) {
    if (engine.trace().enabled()) {
        TraceEvent e;
        e.str("what", "chosen").str("kind", kind).integer("id", id);
        emit(engine, e);
    }
}

// The caller supplies what here, so different events that carry just a car id can share this
// method; page, chosen, unlocked and video fix theirs.
void GarageTrace::car(Engine& engine, std::string_view what, int id) {
    if (engine.trace().enabled()) {
        TraceEvent e;
        e.str("what", what).integer("id", id);
        emit(engine, e);
    }
}

void GarageTrace::unlocked(Engine& engine, std::string_view kind, int id, std::string_view how) {
    if (engine.trace().enabled()) {
        TraceEvent e;
        e.str("what", "unlocked").str("kind", kind).integer("id", id).str("how", how);
        emit(engine, e);
    }
}

void GarageTrace::video(Engine& engine, int id, int remaining) {
    if (engine.trace().enabled()) {
        TraceEvent e;
        e.str("what", "video").integer("id", id).integer("remaining", remaining);
        emit(engine, e);
    }
}

} // namespace cs
