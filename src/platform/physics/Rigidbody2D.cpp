/*
 * Each setter stores its value in the component first and, when a world or Box2D body is attached,
 * passes it on, so the fields carry the settings while there is no body. The getters for motion
 * and pose ask the live body whenever one exists. Move requests are only recorded here and queued
 * with the world, which carries them out in its next fixed step.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsBody.h"

namespace cs {

namespace {
constexpr float kRadPerDeg = 3.14159265358979323846f / 180.0f;
constexpr float kDegPerRad = 180.0f / 3.14159265358979323846f;
} // namespace

void Rigidbody2D::setBodyType(BodyType type) {
    // A type change makes the body's outlines rebuild, so setting the same type again must not
    // reach the world.
    if (type == type_) {
        return;
    }
    type_ = type;
    settingsChanged(true);
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    settingsChanged(false);
}

void Rigidbody2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    settingsChanged(false);
}

void Rigidbody2D::setSimulated(bool on) {
    simulated_ = on;
    settingsChanged(false);
}

void Rigidbody2D::settingsChanged(bool typeChanged) {
    if (physics_ != nullptr) {
        physics_->rigidbodyChanged(*this, typeChanged);
    }
}

Vec2 Rigidbody2D::velocity() const {
    // While a body runs, velocity_ may be out of date: Box2D changes the real velocity through
    // gravity and contacts without writing it back here.
    return body_ != nullptr ? fromB2(body_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_ != nullptr) {
        body_->body->SetLinearVelocity(toB2(v));
    }
}

float Rigidbody2D::angularVelocity() const {
    return body_ != nullptr ? body_->body->GetAngularVelocity() * kDegPerRad : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_ != nullptr) {
        // Box2D works in radians: 90 degrees per second goes in as about 1.571.
        body_->body->SetAngularVelocity(degreesPerSecond * kRadPerDeg);
    }
}

Vec2 Rigidbody2D::position() const {
    return body_ != nullptr ? fromB2(body_->body->GetPosition())
                            : gameObject().transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return body_ != nullptr ? body_->body->GetAngle() * kDegPerRad
                            : gameObject().transform().rotation();
}

void Rigidbody2D::MovePosition(Vec2 target) {
    // Overwriting the target is what lets the last request before a step win.
    moveTarget_ = target;
    movePending_ = true;
    if (physics_ != nullptr) {
        physics_->queueMove(*this);
    }
}

void Rigidbody2D::MoveRotation(float degrees) {
    rotateTarget_ = degrees;
    rotatePending_ = true;
    if (physics_ != nullptr) {
        physics_->queueMove(*this);
    }
}

void Rigidbody2D::onEnable() {
    PhysicsWorld::join(*this);
}

void Rigidbody2D::onDisable() {
    PhysicsWorld::leave(*this);
}

void Rigidbody2D::onDestroy() {
    PhysicsWorld::leave(*this);
}

} // namespace cs
