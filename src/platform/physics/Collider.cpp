/*
 * Passes a collider's enabling, disabling and outline changes on to the physics world, which does
 * the building later.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsBody.h"

namespace cs {

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) {
        return;
    }
    trigger_ = trigger;
    shapeChanged(); // a dynamic body's solid answers contacts, its trigger does not
}

void Collider::setOffset(Vec2 offset) {
    if (offset == offset_) {
        return;
    }
    offset_ = offset;
    shapeChanged();
}

Rigidbody2D* Collider::attachedRigidbody() const {
    // body_ is null until the fixture is built; a static collider's body has a null rigidbody.
    return body_ != nullptr ? body_->rigidbody : nullptr;
}

void Collider::shapeChanged() {
    // Unregistered colliders need no mark, since joining marks them dirty.
    if (physics_ != nullptr) {
        physics_->markDirty(*this);
    }
}

void Collider::onEnable() {
    PhysicsWorld::join(*this);
}

void Collider::onDisable() {
    PhysicsWorld::leave(*this);
}

void Collider::onDestroy() {
    PhysicsWorld::leave(*this);
}

} // namespace cs
