/*
 * Passes a component's requests on to the world, timers and routine scheduler, all reached through
 * the owning object, and handles switching the component on and off. Most calls dereference the
 * owner, so the component must be attached before they are used; the two enabled-state functions
 * test for a missing owner themselves.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cs {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
Engine& Component::engine() const {
    return *owner_->world().engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on || destroyed_) {
        return;
    }
    enabled_ = on;
    // Without an active owner, or before awake, only the flag changes and no hook runs from here.
    if (owner_ == nullptr || !owner_->activeInHierarchy() || !awoken_) {
        return;
    }
    World& w = owner_->world();
    if (on) {
        w.activateComponent(*this);
    } else if (enabledCalled_) {
        // Both steps come before the hook, so onDisable runs with the flag cleared and the
        // component already taken off the active list.
        enabledCalled_ = false;
        w.removeActive(*this);
        onDisable();
    }
}

void Component::invoke(std::string name, double delay, std::function<void()> fn, double repeat) {
    engine().timers().schedule(*this, std::move(name), delay, std::move(fn), repeat);
}

void Component::cancelInvoke() {
    engine().timers().cancelAll(*this);
}

void Component::cancelInvoke(std::string_view name) {
    engine().timers().cancel(*this, name);
}

bool Component::isInvoking(std::string_view name) const {
    return engine().timers().isPending(*this, name);
}

bool Component::isInvoking() const {
    return engine().timers().isPending(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    engine().routines().stop(handle);
}

void Component::stopAllRoutines() {
    engine().routines().stopAll(*this);
}

} // namespace cs
