#pragma once

#include "platform/core/Handle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cs {

class Engine;
class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct PointerEvent;
class Routine;
struct RoutineHandle;

/// Base of every behaviour attached to an object. The world calls the lifecycle hooks:
/// awake once when the object is first active, onEnable/onDisable as it is switched,
/// start before the first update, update/fixedUpdate/lateUpdate each frame or step,
/// onDestroy when the object goes.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    /// True once the component has been removed or its object destroyed (pending or done).
    bool destroyed() const { return destroyed_; }
    uint64_t serial() const { return serial_; }

    // Events delivered by the engine's systems.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*contact*/) {}
    virtual void onPointerDown(const PointerEvent& /*e*/) {}
    virtual void onPointerUp(const PointerEvent& /*e*/) {}
    virtual void onPointerClick(const PointerEvent& /*e*/) {}
    virtual void onBeginDrag(const PointerEvent& /*e*/) {}
    virtual void onDrag(const PointerEvent& /*e*/) {}
    virtual void onEndDrag(const PointerEvent& /*e*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}

    /// Calls fn after `delay` seconds of scaled time under `name`; repeats every `repeat`
    /// seconds when repeat > 0. Cancelled when this object is destroyed.
    void invoke(std::string name, double delay, std::function<void()> fn, double repeat = 0.0);
    void cancelInvoke();
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    /// Runs a timed routine owned by this component, at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // A component that leaves a per-frame hook as it is is not called for it again.
    virtual void update() { idle_ |= idleBit(kUpdateHook); }
    virtual void fixedUpdate() { idle_ |= idleBit(kFixedUpdateHook); }
    virtual void lateUpdate() { idle_ |= idleBit(kLateUpdateHook); }
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class World;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    uint64_t serial_ = 0;
    int listIndex_ = -1;  // slot in the world's list of enabled components
    int startIndex_ = -1; // slot in the world's list of components waiting to start
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyed_ = false;
    // The per-frame hooks, by their place in the world's lists.
    static constexpr int kFixedUpdateHook = 0;
    static constexpr int kUpdateHook = 1;
    static constexpr int kLateUpdateHook = 2;
    static constexpr int kHooks = 3;
    static constexpr uint8_t idleBit(int hook) { return static_cast<uint8_t>(1u << hook); }
    uint8_t idle_ = 0;                              // the per-frame hooks found to do nothing
    std::array<int, kHooks> hookIndex_{-1, -1, -1}; // slots in the world's lists of callers
};

} // namespace cs
