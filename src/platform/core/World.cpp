/*
 * Moves components through awake, enable, start, the per-frame hooks, disable and destroy, and
 * owns the object tree they hang on. A new component waits in the awake list while a build is
 * open, then takes a place in the start list and, once enabled, in the active and per-hook lists.
 * A component remembers its index in those last three, so removal only nulls a slot and a pass can
 * go on walking by index. Destroys are normally queued until flushDestroyed, which also closes the
 * gaps. The walks_ count keeps passes that compact or free from running inside another walk.
 */
#include "platform/core/World.h"

#include "platform/core/Check.h"

#include <algorithm>
#include <string>

namespace cs {

World::World(Engine* engine) : engine_(engine) {
    static uint64_t worlds = 0;
    serial_ = ++worlds;
    objects_.reserve(1024);
    active_.reserve(1024);
}

// With the listener cleared first, the teardown makes no calls into it, so it need not outlive the
// world.
World::~World() {
    // Tear down roots last-created first so children never outlive what they point at.
    listener_ = nullptr;
    // teardown takes the object out of roots_, which is what ends this loop. Roots that destroy
    // hooks create meanwhile are torn down as well.
    while (!roots_.empty()) {
        teardown(*roots_.back());
    }
}

GameObject* World::createObject(std::string name, GameObject* parent) {
    const Handle h = objects_.alloc();
    objects_[h.index] = std::make_unique<GameObject>(*this, h, std::move(name));
    GameObject* obj = objects_[h.index].get();
    if (parent != nullptr) {
        obj->parent_ = parent;
        obj->transform().parentChanged();
        parent->children_.push_back(obj);
        // A child made under an inactive parent starts inactive, so its components stay asleep
        // until the hierarchy is activated.
        obj->activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(obj);
    }
    return obj;
}

GameObject* World::resolve(Handle h) const {
    const std::unique_ptr<GameObject>* o = objects_.resolve(h);
    return o != nullptr ? o->get() : nullptr;
}

// Outside a build, a component on an active object wakes here at once. On an inactive object
// nothing more happens until onHierarchyActivated reaches it.
void World::registerComponent(Component& c) {
    c.serial_ = nextSerial_++;
    if (building()) {
        pendingAwake_.push_back(&c);
    } else if (c.owner_->activeInHierarchy_) {
        activateComponent(c);
    }
}

// Awake runs once in a component's life, enable once for each switch-on; a call for a component
// that is already enabled changes nothing. The owner should be active on entry, as that is checked
// again only after awake.
void World::activateComponent(Component& c) {
    if (c.destroyed_) {
        return;
    }
    GameObject& obj = *c.owner_;
    if (!c.awoken_) {
        if (building()) {
            pendingAwake_.push_back(&c);
            return;
        }
        // Keep its place in the start order: what its awake spawns starts after it.
        reserveStart(c);
        c.awoken_ = true;
        c.awake();
        // Awake may have destroyed the component or switched its object off; going on would enable
        // it on an inactive object.
        if (c.destroyed_ || !obj.activeInHierarchy_) {
            return;
        }
    }
    if (c.enabled_ && !c.enabledCalled_) {
        // Set before onEnable runs: if that hook disables the component again, deactivateComponent
        // sees the flag and makes the matching onDisable call.
        c.enabledCalled_ = true;
        addActive(c);
        // Matters for a component that was disabled when it awoke and so got no start slot then.
        // One that has a slot or has started is left alone.
        reserveStart(c);
        c.onEnable();
    }
}

void World::deactivateComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        removeActive(c);
        c.onDisable();
    }
    // Told even if the component was not enabled, so the listener must accept a component it holds
    // nothing for.
    if (listener_ != nullptr) {
        listener_->componentDeactivated(c);
    }
}

void World::addActive(Component& c) {
    ++activations_;
    c.listIndex_ = static_cast<int>(active_.size());
    active_.push_back(&c);
    for (int h = 0; h < Component::kHooks; ++h) {
        // A hook whose idle bit is set gets no slot, so the per-frame passes do not visit this
        // component for it.
        if ((c.idle_ & Component::idleBit(h)) == 0) {
            auto& callers = hooked_[static_cast<size_t>(h)];
            c.hookIndex_[static_cast<size_t>(h)] = static_cast<int>(callers.size());
            callers.push_back(&c);
        }
    }
}

// Slots are nulled rather than erased, because a pass may be walking these lists by index. A
// second call is harmless: the indexes are already -1, which release relies on after the disable
// walk.
void World::removeActive(Component& c) {
    if (c.listIndex_ >= 0) {
        active_[static_cast<size_t>(c.listIndex_)] = nullptr;
        c.listIndex_ = -1;
        ++activeHoles_;
    }
    for (int h = 0; h < Component::kHooks; ++h) {
        leaveHook(c, h);
    }
}

void World::leaveHook(Component& c, int hook) {
    int& slot = c.hookIndex_[static_cast<size_t>(hook)];
    if (slot >= 0) {
        hooked_[static_cast<size_t>(hook)][static_cast<size_t>(slot)] = nullptr;
        slot = -1;
        ++activeHoles_;
    }
}

// A child that is itself switched off stops the descent, so its whole subtree stays inactive even
// though the parent came on.
void World::onHierarchyActivated(GameObject& obj) {
    if (!obj.activeSelf_ || obj.activeInHierarchy_) {
        return;
    }
    obj.activeInHierarchy_ = true;
    // The size is read again on each turn, since a hook may add components to this object while
    // the loop runs.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        activateComponent(*obj.components_[i]);
        if (!obj.activeInHierarchy_) {
            return; // a hook switched the object off again
        }
    }
    for (size_t i = 0; i < obj.children_.size(); ++i) {
        onHierarchyActivated(*obj.children_[i]);
    }
}

void World::onHierarchyDeactivated(GameObject& obj) {
    if (!obj.activeInHierarchy_) {
        return;
    }
    // Cleared before the hooks run, so they already see the object as inactive and a nested call
    // for it returns at once.
    obj.activeInHierarchy_ = false;
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        deactivateComponent(*obj.components_[i]);
    }
    for (size_t i = 0; i < obj.children_.size(); ++i) {
        onHierarchyDeactivated(*obj.children_[i]);
    }
}

void World::beginBuild() {
    // The mark is where this build's part of the awake list begins.
    builds_.push_back({pendingAwake_.size(), false});
}

// Only the outermost build wakes components. With an outer mark of 0 and an inner mark of 2,
// ending the inner build just drops its frame, and ending the outer one wakes everything from 0
// on.
void World::endBuild() {
    if (builds_.empty()) {
        return;
    }
    const BuildFrame done = builds_.back();
    builds_.pop_back();
    if (building()) {
        return; // nested in a build that is still being put together: it wakes us all
    }
    // Wake this build's components; spawns from their hooks wake their own part at once.
    builds_.push_back({done.mark, true});
    // The flushing frame makes building() false, so activateComponent runs awake instead of
    // queueing again. If a hook spawns while the list holds 5 entries, that build gets mark 5,
    // wakes its own part and shrinks the list back to 5 before this loop goes on.
    for (size_t i = done.mark; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        if (c != nullptr && !c->destroyed_ && c->owner_->activeInHierarchy_) {
            activateComponent(*c);
        }
    }
    pendingAwake_.resize(done.mark);
    builds_.pop_back();
}

bool World::outsideWalks(const char* what) const {
    return CURBSIDE_CHECK(walks_ == 0, std::string("World::") + what +
                                           " called while the world walks its lists (from a "
                                           "hook inside a frame pass)");
}

void World::runStarts() {
    if (!outsideWalks("runStarts")) {
        return;
    }
    const WalkScope walk(*this);
    // Start hooks may enable further components; they join the end of the list.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // An object already on its way out (a second copy of a keep-one object) never starts.
        if (c == nullptr || c->started_ || !c->isActiveAndEnabled() || c->owner_->destroyPending_) {
            continue;
        }
        c->started_ = true;
        c->start();
    }
    // Closes the gaps and keeps the order. Components that are still unstarted, such as those on
    // inactive objects, hold their place for a later frame; started or destroyed ones leave and
    // lose their index.
    size_t keep = 0;
    for (Component* c : pendingStart_) {
        if (c == nullptr) {
            continue;
        }
        if (!c->started_ && !c->destroyed_) {
            c->startIndex_ = static_cast<int>(keep);
            pendingStart_[keep++] = c;
        } else {
            c->startIndex_ = -1;
        }
    }
    pendingStart_.resize(keep);
}

void World::runFixedUpdate() {
    runActive("runFixedUpdate", &Component::fixedUpdate, Component::kFixedUpdateHook);
}

void World::runUpdate() {
    runActive("runUpdate", &Component::update, Component::kUpdateHook);
}

void World::runLateUpdate() {
    runActive("runLateUpdate", &Component::lateUpdate, Component::kLateUpdateHook);
}

// Walks by index because hooks can append to the list and move its storage. A component enabled
// during the pass joins the end and is called in the same pass only if it had already started.
void World::runActive(const char* pass, void (Component::*hook)(), int which) {
    if (!outsideWalks(pass)) {
        return;
    }
    const WalkScope walk(*this);
    // The callers of this hook, in the order they were enabled; one that turns out to
    // leave the hook as it is leaves the list.
    std::vector<Component*>& callers = hooked_[static_cast<size_t>(which)];
    for (size_t i = 0; i < callers.size(); ++i) {
        if (Component* c = callers[i]; c != nullptr && c->started_) {
            (c->*hook)();
            // The hook may have disabled its component and enabled it again, which puts it in a
            // new slot. Its stored index then no longer means slot i, so it is left for the walk
            // to meet at its new place.
            if (callers[i] == c && (c->idle_ & Component::idleBit(which)) != 0) {
                leaveHook(*c, which);
            }
        }
    }
}

void World::destroy(GameObject* obj, double delay) {
    if (obj == nullptr) {
        return;
    }
    if (obj->destroyPending_) {
        // Going with its parent is fine; a second destroy of the object itself is a mistake.
        CURBSIDE_CHECK(std::find(destroyQueue_.begin(), destroyQueue_.end(), obj->handle_) ==
                           destroyQueue_.end(),
                       "World::destroy: \"" + obj->name() + "\" is destroyed twice");
        return;
    }
    // A delayed object is not marked as pending, so it keeps running and can still be destroyed
    // sooner by another call.
    if (delay > 0.0) {
        delayed_.push_back({obj->handle_, clock_ + delay});
        return;
    }
    markDestroy(*obj);
    // Only the top of the subtree is queued; its children are marked and go with it. A handle is
    // stored so that an object freed in the meantime resolves to null.
    destroyQueue_.push_back(obj->handle_);
}

void World::markDestroy(GameObject& obj) {
    obj.destroyPending_ = true;
    for (GameObject* c : obj.children_) {
        markDestroy(*c);
    }
}

void World::destroy(Component* c) {
    if (c == nullptr) {
        return;
    }
    if (c->destroyed_) {
        // Going with its object is fine; a second removal of the component is a mistake.
        CURBSIDE_CHECK(std::find_if(componentDestroyQueue_.begin(), componentDestroyQueue_.end(),
                                    [c](const auto& e) { return e.second == c; }) ==
                           componentDestroyQueue_.end(),
                       "World::destroy: a component of \"" + c->owner_->name() +
                           "\" is destroyed twice");
        return;
    }
    // The flag takes effect at once, so the component can no longer be awoken or enabled, while
    // its memory stays until the flush.
    c->destroyed_ = true;
    componentDestroyQueue_.push_back({c->owner_->handle(), c});
}

void World::destroyImmediate(GameObject* obj) {
    if (obj != nullptr && outsideWalks("destroyImmediate")) {
        teardown(*obj);
    }
}

void World::flushDestroyed(double scaledTime) {
    if (!outsideWalks("flushDestroyed")) {
        return;
    }
    const WalkScope walk(*this);
    clock_ = scaledTime;
    for (size_t i = 0; i < delayed_.size();) {
        const DelayedDestroy d = delayed_[i];
        GameObject* o = resolve(d.handle);
        // A destroy asked for at clock 2.0 with delay 0.5 is due at 2.5; the small tolerance lets
        // a flush at 2.5 fire despite rounding. Entries whose object is gone or already pending
        // are simply dropped.
        if (o == nullptr || o->destroyPending_ || scaledTime + 1e-9 >= d.at) {
            if (o != nullptr && !o->destroyPending_) {
                markDestroy(*o);
                destroyQueue_.push_back(o->handle_);
            }
            // The last entry moves into this slot, so i stays put to examine it next. The order of
            // the delayed list is not kept.
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
            continue;
        }
        ++i;
    }

    for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        // Removed components go before objects: an object torn down below frees its own.
        Component* const c = componentDestroyQueue_[i].second;
        GameObject* owner = resolve(componentDestroyQueue_[i].first);
        // The component may have been freed along with its object, so c is only compared as a
        // pointer until its owner confirms it.
        if (owner == nullptr || !owner->owns(c)) {
            continue;
        }
        GameObject& o = *owner;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            removeActive(*c);
            c->onDisable();
        }
        if (c->awoken_) {
            c->onDestroy();
        }
        if (listener_ != nullptr) {
            listener_->componentDestroyed(*c);
        }
        // The start list must let go of the pointer before the erase below frees the component.
        forgetStart(*c);
        auto it = std::find_if(o.components_.begin(), o.components_.end(),
                               [c](const auto& p) { return p.get() == c; });
        if (it != o.components_.end()) {
            o.components_.erase(it);
        }
    }
    componentDestroyQueue_.clear();

    // Objects queued by destroy hooks during this loop are torn down in it too, but components
    // queued here wait for the next flush.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (GameObject* o = resolve(destroyQueue_[i])) {
            teardown(*o);
        }
    }
    destroyQueue_.clear();

    if (activeHoles_ > 0) {
        compactActive();
    }
}

// The index check gives a component at most one start slot, however often it is switched off and
// on before starting.
void World::reserveStart(Component& c) {
    if (c.enabled_ && !c.started_ && c.startIndex_ < 0) {
        c.startIndex_ = static_cast<int>(pendingStart_.size());
        pendingStart_.push_back(&c);
    }
}

void World::forgetStart(Component& c) {
    if (c.startIndex_ >= 0) {
        pendingStart_[static_cast<size_t>(c.startIndex_)] = nullptr;
        c.startIndex_ = -1;
    }
}

// Must not run while another walk is reading these lists, as indexes shift: A, null, B becomes A,
// B and the index of B drops from 2 to 1.
void World::compactActive() {
    size_t keep = 0;
    for (Component* c : active_) {
        if (c != nullptr) {
            c->listIndex_ = static_cast<int>(keep);
            active_[keep++] = c;
        }
    }
    active_.resize(keep);
    for (size_t h = 0; h < hooked_.size(); ++h) {
        std::vector<Component*>& callers = hooked_[h];
        keep = 0;
        for (Component* c : callers) {
            if (c != nullptr) {
                c->hookIndex_[h] = static_cast<int>(keep);
                callers[keep++] = c;
            }
        }
        callers.resize(keep);
    }
    activeHoles_ = 0;
}

// Marking the subtree first makes a destroy call from a hook for one of these objects queue
// nothing. All hooks run while the subtree is still linked and allocated; unlinking and freeing
// come last.
void World::teardown(GameObject& obj) {
    markDestroy(obj);
    // Disable hooks first across the subtree, then destroy hooks, as objects leave together.
    struct Walk {
        static void disable(World& w, GameObject& o) {
            if (o.activeInHierarchy_) {
                for (size_t i = 0; i < o.components_.size(); ++i) {
                    Component& c = *o.components_[i];
                    if (c.enabledCalled_) {
                        c.enabledCalled_ = false;
                        w.removeActive(c);
                        c.onDisable();
                    }
                }
            }
            for (size_t i = 0; i < o.children_.size(); ++i) {
                disable(w, *o.children_[i]);
            }
        }
        static void destroyHooks(World& w, GameObject& o) {
            for (size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                // A component that never awoke gets no onDestroy, though the listener is still
                // told about it.
                if (c.awoken_ && !c.destroyed_) {
                    c.onDestroy();
                }
                c.destroyed_ = true;
                if (w.listener_ != nullptr) {
                    w.listener_->componentDestroyed(c);
                }
            }
            for (size_t i = 0; i < o.children_.size(); ++i) {
                destroyHooks(w, *o.children_[i]);
            }
        }
    };
    Walk::disable(*this, obj);
    Walk::destroyHooks(*this, obj);

    if (obj.parent_ != nullptr) {
        auto& sib = obj.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj), sib.end());
        obj.parent_ = nullptr;
        obj.transform().parentChanged();
    } else {
        removeRoot(&obj);
    }
    release(obj);
}

void World::removeRoot(GameObject* obj) {
    // Most teardowns hit the newest roots: search from the back.
    for (size_t i = roots_.size(); i-- > 0;) {
        if (roots_[i] == obj) {
            roots_.erase(roots_.begin() + static_cast<long>(i));
            return;
        }
    }
}

// Frees children before their parent and clears what still points at their components. It runs no
// component hooks; teardown has done that already.
void World::release(GameObject& obj) {
    for (GameObject* c : obj.children_) {
        c->parent_ = nullptr;
        c->transform().parentChanged();
        release(*c);
    }
    obj.children_.clear();
    for (auto& c : obj.components_) {
        removeActive(*c);
        forgetStart(*c);
        // Entries are nulled, not erased, because endBuild may be walking this list by index and
        // skips nulls.
        if (!pendingAwake_.empty()) {
            std::replace(pendingAwake_.begin(), pendingAwake_.end(), c.get(),
                         static_cast<Component*>(nullptr));
        }
    }
    // Must stay last, since obj is not to be used once its slot is given back.
    objects_.free(obj.handle_.index);
}

void World::destroyNonPersistent() {
    if (!outsideWalks("destroyNonPersistent")) {
        return;
    }
    // Collected first because teardown erases from roots_, which would upset a loop over it. The
    // list is then torn down newest first, as in the destructor.
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_) {
        if (!r->persistent_) {
            doomed.push_back(r);
        }
    }
    for (size_t i = doomed.size(); i-- > 0;) {
        teardown(*doomed[i]);
    }
}

// Checks an object before its children, depth first. An inactive object hides its whole subtree,
// even if a name below it matches.
GameObject* World::findIn(GameObject* o, std::string_view name) {
    if (!o->activeInHierarchy_) {
        return nullptr;
    }
    if (o->name_ == name) {
        return o;
    }
    for (GameObject* c : o->children_) {
        if (GameObject* f = findIn(c, name)) {
            return f;
        }
    }
    return nullptr;
}

GameObject* World::find(std::string_view name) const {
    for (GameObject* r : roots_) {
        if (GameObject* f = findIn(r, name)) {
            return f;
        }
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    // The first that findAllWithTag would list, without listing them all: it is asked
    // during play (the camera, when the car crosses a line).
    struct Walk {
        static GameObject* go(GameObject* o, std::string_view t) {
            if (!o->activeInHierarchy()) {
                return nullptr;
            }
            if (o->tag() == t) {
                return o;
            }
            for (GameObject* c : o->children()) {
                if (GameObject* f = go(c, t)) {
                    return f;
                }
            }
            return nullptr;
        }
    };
    for (GameObject* r : roots_) {
        if (GameObject* f = Walk::go(r, tag)) {
            return f;
        }
    }
    return nullptr;
}

// Lists parents before their children, with roots in creation order, and leaves out whatever lies
// under an inactive object. The result is empty if nothing matches.
std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    struct Walk {
        static void go(GameObject* o, std::string_view t, std::vector<GameObject*>& out) {
            if (!o->activeInHierarchy()) {
                return;
            }
            if (o->tag() == t) {
                out.push_back(o);
            }
            for (GameObject* c : o->children()) {
                go(c, t, out);
            }
        }
    };
    for (GameObject* r : roots_) {
        Walk::go(r, tag, out);
    }
    return out;
}

} // namespace cs
