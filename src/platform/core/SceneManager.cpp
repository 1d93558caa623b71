/*
 * Keeps a list of scenes and swaps between them in two stages. load() only records an index, and
 * apply() later consumes it through loadNow(), which clears the world, runs the builder and emits
 * loaded. Code that calls load() therefore still runs in the old scene.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace cs {

// An index already registered has its name and builder replaced.
void SceneManager::add(int index, std::string name, Builder builder) {
    for (Scene& s : scenes_) {
        if (s.index == index) {
            s = {index, std::move(name), std::move(builder)};
            return;
        }
    }
    scenes_.push_back({index, std::move(name), std::move(builder)});
}

const SceneManager::Scene* SceneManager::scene(int index) const {
    for (const Scene& s : scenes_) {
        if (s.index == index) {
            return &s;
        }
    }
    return nullptr;
}

void SceneManager::load(int index) {
    // An unknown index is ignored and leaves an earlier request standing.
    if (scene(index) != nullptr) {
        pending_ = index;
    }
}

void SceneManager::load(std::string_view name) {
    const int i = indexOf(name);
    if (i >= 0) {
        pending_ = i;
    }
}

int SceneManager::indexOf(std::string_view name) const {
    for (const Scene& s : scenes_) {
        if (s.name == name) {
            return s.index;
        }
    }
    return -1;
}

const std::string& SceneManager::activeName() const {
    static const std::string none;
    const Scene* s = scene(active_);
    return s ? s->name : none;
}

bool SceneManager::apply(Engine& engine) {
    if (pending_ < 0) {
        return false;
    }
    const int index = pending_;
    // Cleared before loading, so a load() made by the builder or a loaded listener survives for
    // the next apply().
    pending_ = -1;
    loadNow(engine, index);
    return true;
}

void SceneManager::loadNow(Engine& engine, int index) {
    const Scene* s = scene(index);
    if (s == nullptr) {
        return;
    }
    engine.world().destroyNonPersistent();
    // Set before the builder runs, so the builder and the listeners see the new scene as active.
    active_ = index;
    ++loads_;
    // Copy: a builder may register scenes and invalidate the reference.
    const Builder builder = s->builder;
    // Still needed for the emit after the builder has run.
    const std::string name = s->name;
    // The trace marks the boundary first, so the new scene's own lines follow it.
    engine.trace().emit("scene", TraceEvent().integer("index", index).str("name", name));
    engine.world().beginBuild();
    if (builder) {
        builder(engine);
    }
    engine.world().endBuild();
    loaded.emit(index, name);
}

} // namespace cs
