/*
 * Keeps the object tree consistent: parent links, sibling order and the active state that follows
 * from them. An object without a parent sits in the world's root list, so list operations first
 * choose between that and the parent's children. The world is told about activation only when the
 * effective state flips, and about each component as it is attached.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

#include <algorithm>

namespace cs {

GameObject::GameObject(World& world, Handle handle, std::string name)
    : world_(world), handle_(handle), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return *world_.engine();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Stored before the parent test, so the choice survives while an ancestor is inactive;
    // setParent reads it again when the object moves.
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    if (!parentActive) {
        return; // still hidden by an ancestor
    }
    if (active) {
        world_.onHierarchyActivated(*this);
    } else {
        world_.onHierarchyDeactivated(*this);
    }
}

GameObject* GameObject::child(int i) const {
    if (i < 0 || i >= static_cast<int>(children_.size())) {
        return nullptr;
    }
    return children_[static_cast<size_t>(i)];
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_.roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    // The range is that of the list without this object. In A B C, moving A to 2 gives B C A;
    // larger values also mean last, and negative ones first.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// An object does not count as its own child, and a null ancestor gives false.
bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

// Each part takes the first child of that name and never goes back to try a later one with the
// same name. An empty path gives null, while "a/" finds the same object as "a".
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const GameObject* c : at->children_) {
            if (c->name_ == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) {
        return; // no change, or a cycle
    }
    // Read before the links change, so that the values describe the placement under the old
    // parent.
    const Vec3 pos = transform_.position();
    const float rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();

    auto& oldList = parent_ ? parent_->children_ : world_.roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = parent;
    // Must follow the new parent_ value, and comes before the world placement is put back.
    transform().parentChanged();
    (parent_ ? parent_->children_ : world_.roots_).push_back(this);

    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
        // Under a parent scaled by 2, a world scale of 3 becomes a local 1.5. A zero parent scale
        // cannot be divided out, so the world value is used as it is.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_.setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }

    // Done last, so whatever the world sets off finds the object already linked and placed. Moving
    // between two active parents reports nothing.
    const bool shouldBeActive = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (shouldBeActive && !activeInHierarchy_) {
        world_.onHierarchyActivated(*this);
    } else if (!shouldBeActive && activeInHierarchy_) {
        world_.onHierarchyDeactivated(*this);
    }
}

void GameObject::setPersistent(bool keep) {
    // A child is detached first and keeps its world placement. Clearing the flag later does not
    // put it back under its former parent.
    if (keep && parent_ != nullptr) {
        setParent(nullptr, true);
    }
    persistent_ = keep;
}

// Compares addresses only, without dereferencing the pointer asked about.
bool GameObject::owns(const Component* c) const {
    for (const auto& own : components_) {
        if (own.get() == c) {
            return true;
        }
    }
    return false;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // The owner must be set before registration, because the component's world, engine and
    // transform accessors all go through it.
    ref.owner_ = this;
    if (components_.empty()) {
        components_.reserve(4); // most objects carry a few: room for them in one go
    }
    components_.push_back(std::move(c));
    world_.registerComponent(ref);
}

} // namespace cs
