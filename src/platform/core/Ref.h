#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <cstdint>

namespace cs {

/// A safe reference to an object: resolves to nullptr once the object is destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* obj) // NOLINT: converting from a live object is the point
        : world_(obj ? &obj->world() : nullptr), handle_(obj ? obj->handle() : Handle{}) {}

    GameObject* get() const { return world_ ? world_->resolve(handle_) : nullptr; }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return handle_ == o.handle_ && world_ == o.world_; }
    Handle handle() const { return handle_; }

private:
    World* world_ = nullptr;
    Handle handle_{};
};

/// A safe reference to a component: resolves to nullptr once it or its object is gone.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* c) // NOLINT: converting from a live component is the point
        : object_(c ? &c->gameObject() : nullptr), ptr_(c), serial_(c ? c->serial() : 0) {}

    T* get() const {
        GameObject* o = object_.get();
        if (o == nullptr || ptr_ == nullptr || !o->owns(ptr_)) {
            return nullptr;
        }
        return (ptr_->serial() == serial_ && !ptr_->destroyed()) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    ObjectRef object_;
    T* ptr_ = nullptr;
    uint64_t serial_ = 0;
};

} // namespace cs
