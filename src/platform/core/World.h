#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/SlotPool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

class Engine;

/// Told when components stop running, so timers, routines and tweens bound to them end.
class LifecycleListener {
public:
    virtual ~LifecycleListener() = default;
    virtual void componentDeactivated(Component& c) = 0;
    virtual void componentDestroyed(Component& c) = 0;
};

/// Owns every object of the running application and drives their lifecycle hooks.
class World {
public:
    explicit World(Engine* engine = nullptr);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    /// A new active root object (or child of parent, at local origin).
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    GameObject* resolve(Handle h) const;

    /// Destroys obj and its subtree at the end of the frame (or after `delay` seconds).
    void destroy(GameObject* obj, double delay = 0.0);
    /// Removes one component at the end of the frame.
    void destroy(Component* c);
    /// Destroys at once; only for scene teardown and tests.
    void destroyImmediate(GameObject* obj);

    /// First active object with this name, searching roots then children in order.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType() const {
        for (GameObject* r : roots_) {
            if (T* t = r->getComponentInChildren<T>(false)) {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Unique to this world among all made in the run (an address may be reused).
    uint64_t serial() const { return serial_; }
    size_t objectCount() const { return objects_.liveCount(); }
    /// Components made in this world so far.
    uint64_t componentsMade() const { return nextSerial_ - 1; }
    /// Components enabled so far (made, or taken from a pool and shown again).
    uint64_t componentsEnabled() const { return activations_; }

    /// While building (a template spawn or a scene), awake and enable wait until the
    /// outermost build ends, so builders can configure fields first.
    void beginBuild();
    void endBuild();
    bool building() const { return !builds_.empty() && !builds_.back().flushing; }

    // Frame phases, called by the engine in order.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    /// Runs delayed destroys that are due at `scaledTime`, then every pending destroy.
    void flushDestroyed(double scaledTime);
    /// The scaled time from which destroy delays count.
    void setClock(double scaledTime) { clock_ = scaledTime; }
    /// Scene teardown: destroys every root object not marked persistent, at once.
    void destroyNonPersistent();

    /// Calls fn on every enabled, started component (for event delivery by systems).
    template <class F> void forEachActiveComponent(F&& fn) {
        const WalkScope walk(*this);
        for (size_t i = 0; i < active_.size(); ++i) {
            if (Component* c = active_[i]; c != nullptr && c->started_) {
                fn(*c);
            }
        }
    }

    Engine* engine() const { return engine_; }
    void setListener(LifecycleListener* l) { listener_ = l; }

private:
    friend class GameObject;
    friend class Component;

    struct DelayedDestroy {
        Handle handle;
        double at;
    };
    // Marks a walk over the lists: the frame passes must not run inside one, since they
    // compact and clear the lists the outer walk is reading.
    struct WalkScope {
        World& world;
        explicit WalkScope(World& w) : world(w) { ++world.walks_; }
        ~WalkScope() { --world.walks_; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
    };

    void registerComponent(Component& c);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void addActive(Component& c);
    void removeActive(Component& c);
    void onHierarchyActivated(GameObject& obj);
    void onHierarchyDeactivated(GameObject& obj);
    void markDestroy(GameObject& obj);
    void teardown(GameObject& obj);
    void release(GameObject& obj);
    void compactActive();
    void reserveStart(Component& c);
    void forgetStart(Component& c);
    void removeRoot(GameObject* obj);
    /// Calls hook on every enabled, started component, in the order they were enabled.
    void runActive(const char* pass, void (Component::*hook)(), int which);
    void leaveHook(Component& c, int hook);
    /// False (after a failed check) when called from inside a walk over the lists.
    bool outsideWalks(const char* what) const;
    static GameObject* findIn(GameObject* o, std::string_view name);

    Engine* engine_;
    LifecycleListener* listener_ = nullptr;
    SlotPool<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> active_;
    // The enabled components that may do something in each per-frame hook.
    std::array<std::vector<Component*>, Component::kHooks> hooked_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    std::vector<Handle> destroyQueue_;
    std::vector<std::pair<Handle, Component*>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    size_t activeHoles_ = 0;
    uint64_t serial_ = 0;
    double clock_ = 0.0;
    struct BuildFrame {
        size_t mark;
        bool flushing;
    };
    std::vector<BuildFrame> builds_;
    uint64_t nextSerial_ = 1;
    uint64_t activations_ = 0;
    int walks_ = 0;
};

} // namespace cs
