#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/physics/PhysicsLayers.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class b2Fixture;
class b2World;

namespace cs {

class Collider;
class ContactTracker;
class Rigidbody2D;
struct PhysicsBody;

/// The nearest collider along a ray.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody2D* rigidbody = nullptr; // null for a static collider
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.0f;
};

/// The 2D physics of one engine, on Box2D. Create it after the engine and destroy it
/// before (declare it after the engine); it registers itself as an engine system and
/// components find it with `PhysicsWorld::of(engine())`. Colliders and bodies that are
/// already running when it is created join it.
///
/// Each fixed step: colliders changed since the last step are rebuilt, bodies whose
/// transforms game code moved are teleported there, move requests are turned into one
/// step of velocity, Box2D steps, moving bodies write their pose back to their transforms,
/// and the pairs that began to overlap are reported to both objects' components.
///
/// Every fixture is a Box2D sensor except the solid ones of static and dynamic bodies, so
/// kinematic bodies (Box2D dynamic bodies driven by velocity, without gravity) meet static
/// and kinematic colliders alike; we decide ourselves what a new overlap means: a trigger
/// on either side makes it a trigger event, two solids a collision with contact points.
/// Solids of dynamic bodies push against static and dynamic solids; a dynamic body passes
/// through a kinematic one (and is told of the touch). Two static colliders never meet.
///
/// An event goes to every running component of the collider's object, and of its body's
/// object when that is another one. A pair is skipped when either collider was switched
/// off or either object destroyed or deactivated by an earlier event of the same step; the
/// second object of a pair is skipped only when an object went meanwhile.
class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    /// The physics of `engine`, or null when it has none.
    static PhysicsWorld* of(const Engine& engine);
    Engine& engine() const { return engine_; }

    /// Zero by default (the game is seen from above).
    Vec2 gravity() const;
    void setGravity(Vec2 g);

    /// The layers' names: "Default" and those the game gives.
    PhysicsLayers& layers() { return layers_; }
    const PhysicsLayers& layers() const { return layers_; }
    /// Whether colliders on layers a and b meet at all (every pair does by default).
    bool layersCollide(int a, int b) const;
    void setLayerCollision(int a, int b, bool collide);

    /// Nearest enabled collider on a layer in `mask` along the ray, triggers included. A
    /// collider containing the origin is hit at distance 0 with the normal facing back
    /// along the ray. Bodies stand where the last fixed step left them; colliders enabled
    /// since then are built first.
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction,
                                      float distance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = PhysicsLayers::kAll);

    /// Fixed steps simulated so far.
    uint64_t stepCount() const { return steps_; }

    void fixedStep(double dt) override;

private:
    friend class Collider;
    friend class Rigidbody2D;
    class LayerFilter;

    // Called by the components. A collider or body joins the engine's world (if it has
    // one) when enabled and leaves the world it is in when disabled or destroyed.
    template <class Member> static void join(Member& m) {
        if (PhysicsWorld* w = of(m.engine())) {
            w->add(m);
        }
    }
    template <class Member> static void leave(Member& m) {
        if (m.physics_ != nullptr) {
            m.physics_->remove(m);
        }
    }
    void add(Collider& c);
    void remove(Collider& c);
    void markDirty(Collider& c);
    void add(Rigidbody2D& rb);
    void remove(Rigidbody2D& rb);
    void rigidbodyChanged(Rigidbody2D& rb, bool typeChanged);
    void queueMove(Rigidbody2D& rb);

    void adoptRunning(GameObject& obj);
    void syncStructure();
    void syncPoses();
    void applyMoves(float dt);
    void finishMoves();
    void writeBack();
    void build(Collider& c);
    void unbuild(Collider& c);
    Rigidbody2D* carrierOf(const Collider& c) const;
    PhysicsBody* createBody(GameObject& owner, Rigidbody2D* rb);
    void destroyBody(PhysicsBody* pb);
    static int layerOf(const Collider& c);

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<std::unique_ptr<PhysicsBody>> spare_; ///< destroyed bodies, to be taken again
    std::vector<Rigidbody2D*> rigidbodies_;
    std::vector<Ref<Collider>> dirty_;
    std::vector<Rigidbody2D*> movers_;
    std::vector<b2Fixture*> found_; // scratch for point queries
    PhysicsLayers layers_;
    std::array<LayerMask, PhysicsLayers::kCount> matrix_{};
    bool refilterAll_ = false;
    uint32_t nextColliderId_ = 1;
    uint64_t steps_ = 0;
};

} // namespace cs
