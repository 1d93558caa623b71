#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace cs {

class World;
class Engine;

/// The component as a T, or null. A final T is told by its exact type, which costs a
/// fraction of a cast that searches the class tree: walks over thousands of objects ask
/// for pieces and pictures that way.
template <class T> T* componentAs(Component* c) {
    if constexpr (std::is_final_v<T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

/// A node of the scene: name, tag, layer, activation, a place in the hierarchy, a
/// transform and its components. Created and destroyed only through the World.
class GameObject {
public:
    GameObject(World& world, Handle handle, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world placement is kept.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int i) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// Child by name, or a path of names separated by '/'.
    GameObject* findChild(std::string_view path) const;
    bool isChildOf(const GameObject* ancestor) const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Handle handle() const { return handle_; }
    World& world() const { return world_; }
    Engine& engine() const;
    /// True from the moment destroy() is called on it or an ancestor.
    bool destroyed() const { return destroyPending_; }

    bool persistent() const { return persistent_; }
    /// Keep this object (and its subtree) across scene loads; a child moves to the root.
    void setPersistent(bool keep);

    template <class T, class... Args> T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }

    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (!c->destroyed_) {
                if (auto* t = componentAs<T>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (!c->destroyed_) {
                if (auto* t = componentAs<T>(c.get())) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }

    /// Depth-first, this object first; inactive objects only when includeInactive.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (GameObject* ch : children_) {
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (const auto& c : components_) {
            if (!c->destroyed_) {
                if (auto* t = componentAs<T>(c.get())) {
                    out.push_back(t);
                }
            }
        }
        for (GameObject* ch : children_) {
            ch->getComponentsInChildren<T>(out, includeInactive);
        }
    }

    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool owns(const Component* c) const;

private:
    friend class World;

    void attach(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);

    World& world_;
    Handle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace cs
