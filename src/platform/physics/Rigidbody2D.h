#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

class b2Body;

namespace cs {

class PhysicsWorld;
struct PhysicsBody;

/// How a body moves. Static: never (unless its transform is moved). Kinematic: only by
/// velocity and move requests, untouched by contacts. Dynamic: by velocity, gravity and
/// contacts with solid static and dynamic colliders.
enum class BodyType { Static, Kinematic, Dynamic };

/// A 2D rigid body on an object; the colliders of the object and its children ride on it.
/// After each fixed step a moving body writes its position and rotation to the transform;
/// a transform moved by game code teleports the body before the next step. While the
/// component is disabled there is no body: its colliders count as static ones (or ride on
/// a body further up), and its velocity is kept for when it comes back.
class Rigidbody2D final : public Component {
public:
    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    /// Multiplies the world's gravity; kinematic bodies ignore gravity.
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// A dynamic body with fixed rotation is not turned by contacts.
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    /// A body that is not simulated does not move, raises nothing and blocks no ray.
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    /// World units per second.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    /// Where the body stands now (the transform's when there is no body yet).
    Vec2 position() const;
    /// Degrees about z.
    float rotation() const;

    /// Asks the body to be at `target` at the end of the next fixed step, sweeping there
    /// on the way. The last request before a step wins; the velocity is unchanged after.
    void MovePosition(Vec2 target);
    /// The same for the rotation, in degrees.
    void MoveRotation(float degrees);

protected:
    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;

private:
    friend class PhysicsWorld;

    /// Hands a changed setting to the running body (with typeChanged its outlines rebuild).
    void settingsChanged(bool typeChanged);

    PhysicsWorld* physics_ = nullptr; // set while registered (enabled and active)
    PhysicsBody* body_ = nullptr;
    int listIndex_ = -1;
    BodyType type_ = BodyType::Dynamic;
    float gravityScale_ = 1.0f;
    bool fixedRotation_ = false;
    bool simulated_ = true;
    Vec2 velocity_{};              // kept while there is no body
    float angularVelocity_ = 0.0f; // degrees per second
    bool movePending_ = false;
    bool rotatePending_ = false;
    bool queuedMove_ = false; // already in the world's list of movers for this step
    Vec2 moveTarget_{};
    float rotateTarget_ = 0.0f;
};

} // namespace cs
