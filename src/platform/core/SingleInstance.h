#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cs {

/// The keep-one rule for components that live as long as the application: the first
/// instance claims `slot` and survives scene loads; a later copy destroys its own object.
/// Returns true when `self` is (now) the instance. Call from awake.
template <class T> bool keepSingleInstance(T* self, T*& slot) {
    if (slot != nullptr && slot != self && !slot->destroyed()) {
        self->world().destroy(&self->gameObject());
        return false;
    }
    slot = self;
    self->gameObject().setPersistent(true);
    return true;
}

/// Clears `slot` when the instance goes (call from onDestroy).
template <class T> void releaseSingleInstance(T* self, T*& slot) {
    if (slot == self) {
        slot = nullptr;
    }
}

} // namespace cs
