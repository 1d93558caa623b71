#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cs {

/// A component that lives as long as the application: one instance, kept across scene
/// loads, found in the scene or made on an object "Controller" the first time it is asked
/// for. A later copy removes its own object. T derives from Singleton<T> and calls
/// Singleton<T>::awake and onDestroy from its own.
template <class T> class Singleton : public Component {
public:
    static inline T* instance = nullptr;

    static T* Instance(World& world) {
        if (instance == nullptr) {
            instance = world.findObjectOfType<T>();
        }
        if (instance == nullptr) {
            GameObject* o = world.createObject("Controller");
            instance = o->addComponent<T>();
            o->setPersistent(true);
        }
        return instance;
    }

protected:
    void awake() override {
        T* self = static_cast<T*>(this);
        if (instance != nullptr && instance != self && !instance->destroyed()) {
            world().destroy(&gameObject());
            return;
        }
        instance = self;
        gameObject().setPersistent(true);
    }
    void onDestroy() override {
        if (instance == static_cast<T*>(this)) {
            instance = nullptr;
        }
    }
    bool isInstance() const { return instance == static_cast<const T*>(this); }
};

} // namespace cs
