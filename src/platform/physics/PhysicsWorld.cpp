/*
 * Keeps a Box2D world in step with the scene's Rigidbody2D and Collider components. Components
 * register through the add overloads; a rigidbody gets its body at once, while a collider waits in
 * dirty_ until syncStructure builds its fixture. Each fixed step runs one way: scene changes go
 * into Box2D, requested moves become velocities or jumps, Box2D steps, the new poses return to the
 * transforms, and contacts are delivered last. PhysicsBody remembers the last pose seen on both
 * sides, which is how a change made by the scene is told from one made by the simulation.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/internal/ContactTracker.h"
#include "platform/physics/internal/PhysicsBody.h"
#include "platform/physics/internal/RayQuery.h"

#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kRadPerDeg = kPi / 180.0f;
constexpr float kDegPerRad = 180.0f / kPi;
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// Box2D clamps a step's travel to 2 units and a quarter turn; a move request beyond
// these jumps instead of sweeping.
constexpr float kJumpDistance = 1.5f;
// 72 degrees, short of the quarter turn.
constexpr float kJumpAngle = 0.4f * kPi;
// A box scaled to nothing still gets sides of 0.001 units, since Box2D needs a polygon with some
// area.
constexpr float kMinHalfExtent = 0.0005f;

// Holds each live PhysicsWorld so that of() can find one by its engine. Being a local static, the
// list is created on first use and does not depend on the initialisation order of other globals.
std::vector<PhysicsWorld*>& registry() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

b2BodyType box2dType(BodyType t) {
    // Kinematic bodies are Box2D dynamic bodies: Box2D pairs nothing with two
    // non-dynamic bodies, and the car must meet static lines and kinematic traffic.
    return t == BodyType::Static ? b2_staticBody : b2_dynamicBody;
}

Vec2 rotated(Vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Exact comparison on purpose: the values compared are stored copies, so any difference at all
// means something moved the object.
bool samePlace(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

// The collider's outline in the frame of the body that carries it.
b2PolygonShape shapeFor(const Collider& c, const GameObject& carrier, bool sensor) {
    const Transform& ct = c.gameObject().transform();
    const Transform& bt = carrier.transform();
    // Goes through world space, because the collider may sit several objects below its carrier.
    // With the carrier at (10, 0) turned 90 degrees and the collider's centre at (10, 2), the
    // difference (0, 2) turned back by 90 degrees gives (2, 0) in the body's frame.
    const Vec2 worldCentre = ct.transformPoint(Vec3(c.offset())).xy();
    const float bodyRad = bt.rotation() * kRadPerDeg;
    const Vec2 centre = rotated(worldCentre - bt.position().xy(), -bodyRad);
    const float angle = ct.rotation() * kRadPerDeg - bodyRad;
    const Vec3 scale = ct.lossyScale();
    const Vec2 size = c.shapeSize();
    // Box2D wants half extents, and a mirrored object has a negative scale, hence the absolute
    // value: size 2 at scale -1.5 gives 1.5.
    const float hx = std::max(std::fabs(size.x * scale.x) * 0.5f, kMinHalfExtent);
    const float hy = std::max(std::fabs(size.y * scale.y) * 0.5f, kMinHalfExtent);
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, toB2(centre), angle);
    if (sensor) {
        shape.m_radius = 0.0f; // overlaps are exact; the skin only matters to the solver
    }
    return shape;
}

} // namespace

/// Box2D's pair filter: our layer matrix, with the layers the fixtures were built on.
class PhysicsWorld::LayerFilter final : public b2ContactFilter {
public:
    explicit LayerFilter(const PhysicsWorld& w) : w_(w) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Reads the layer stored on the collider, not the object's current one. A layer change
        // therefore counts only once syncPoses or build has copied it.
        return w_.layersCollide(layerOf(*colliderOf(a)), layerOf(*colliderOf(b)));
    }

private:
    const PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      filter_(std::make_unique<LayerFilter>(*this)),
      contacts_(std::make_unique<ContactTracker>(*this)) {
    matrix_.fill(PhysicsLayers::kAll);
    // No sleeping: the game's bodies are few and keep moving, and a step's results then
    // never depend on rest timers.
    world_->SetAllowSleeping(false);
    // Box2D keeps only the pointer, so filter_ has to stay alive for as long as the world may
    // step.
    world_->SetContactFilter(filter_.get());
    bodies_.reserve(512);
    rigidbodies_.reserve(256);
    dirty_.reserve(256);
    registry().push_back(this);
    engine_.addSystem(this);
    // A physics world made over a scene that already runs takes in the components that are enabled
    // by now.
    if (!engine_.world().building()) {
        for (GameObject* root : engine_.world().roots()) {
            adoptRunning(*root);
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    engine_.removeSystem(this);
    auto& worlds = registry();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    // The components outlive us: leave them unregistered, holding nothing of Box2D.
    for (Rigidbody2D* rb : rigidbodies_) {
        // The live velocity is held by Box2D, so it is copied back, in degrees for the turn,
        // before the body is lost. createBody starts from these values if the component joins a
        // world again.
        if (rb->body_ != nullptr) {
            rb->velocity_ = fromB2(rb->body_->body->GetLinearVelocity());
            rb->angularVelocity_ = rb->body_->body->GetAngularVelocity() * kDegPerRad;
        }
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
        rb->listIndex_ = -1;
        rb->queuedMove_ = false;
    }
    for (const auto& pb : bodies_) {
        for (Collider* c : pb->colliders) {
            c->physics_ = nullptr;
            c->body_ = nullptr;
            c->fixture_ = nullptr;
            c->id_ = 0;
        }
    }
    for (const Ref<Collider>& ref : dirty_) {
        if (Collider* c = ref.get(); c != nullptr && c->physics_ == this) {
            c->physics_ = nullptr;
            c->dirty_ = false;
            c->id_ = 0;
        }
    }
}

PhysicsWorld* PhysicsWorld::of(const Engine& engine) {
    for (PhysicsWorld* w : registry()) {
        if (&w->engine_ == &engine) {
            return w;
        }
    }
    return nullptr;
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(world_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 g) {
    world_->SetGravity(toB2(g));
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // Testing one row is enough, because setLayerCollision writes both halves of the matrix and
    // keeps it symmetric.
    return (matrix_[static_cast<size_t>(PhysicsLayers::clamp(a))] & PhysicsLayers::bit(b)) != 0;
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    const size_t ia = static_cast<size_t>(PhysicsLayers::clamp(a));
    const size_t ib = static_cast<size_t>(PhysicsLayers::clamp(b));
    const LayerMask before = matrix_[ia];
    if (collide) {
        // Layers 3 and 5, for example, set bit 5 in row 3 and bit 3 in row 5.
        matrix_[ia] |= PhysicsLayers::bit(b);
        matrix_[ib] |= PhysicsLayers::bit(a);
    } else {
        matrix_[ia] &= ~PhysicsLayers::bit(b);
        matrix_[ib] &= ~PhysicsLayers::bit(a);
    }
    // Stays set until syncStructure has refiltered the existing fixtures, even if a later call
    // changes nothing. Comparing one row suffices because the other changes along with it.
    refilterAll_ = refilterAll_ || before != matrix_[ia];
}

int PhysicsWorld::layerOf(const Collider& c) {
    return c.layer_;
}

// --- Registration ---------------------------------------------------------------------

void PhysicsWorld::adoptRunning(GameObject& obj) {
    // An inactive object rules out its whole subtree, so the children need no visit.
    if (!obj.activeInHierarchy()) {
        return;
    }
    for (const auto& comp : obj.components()) {
        if (!comp->isActiveAndEnabled()) {
            continue;
        }
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get())) {
            add(*rb);
        } else if (auto* c = dynamic_cast<Collider*>(comp.get())) {
            add(*c);
        }
    }
    for (GameObject* child : obj.children()) {
        adoptRunning(*child);
    }
}

// Only registers the collider; its fixture is made by the next syncStructure. Whatever else
// changes before then is covered by the same build.
void PhysicsWorld::add(Collider& c) {
    if (c.physics_ == this) {
        return;
    }
    c.physics_ = this;
    c.id_ = nextColliderId_++;
    markDirty(c);
}

void PhysicsWorld::remove(Collider& c) {
    unbuild(c);
    c.dirty_ = false; // a stale entry in dirty_ is skipped
    c.physics_ = nullptr;
    c.id_ = 0;
}

void PhysicsWorld::markDirty(Collider& c) {
    if (!c.dirty_) {
        // The flag keeps a collider from being queued twice, and it also decides whether a queued
        // entry still counts. A collider removed and added again has two entries: the first one
        // builds it and clears the flag, the second is skipped.
        c.dirty_ = true;
        dirty_.emplace_back(&c);
    }
}

void PhysicsWorld::add(Rigidbody2D& rb) {
    if (rb.physics_ == this) {
        return;
    }
    rb.physics_ = this;
    rb.listIndex_ = static_cast<int>(rigidbodies_.size());
    rigidbodies_.push_back(&rb);
    rb.body_ = createBody(rb.gameObject(), &rb);
    // A move requested before the body existed is still pending on the component, so it is queued
    // now for the next step.
    if (rb.movePending_ || rb.rotatePending_) {
        queueMove(rb);
    }
    // Colliders below that run already (on static bodies or an ancestor's) move onto it.
    std::vector<Collider*> below;
    rb.gameObject().getComponentsInChildren<Collider>(below);
    for (Collider* c : below) {
        if (c->physics_ == this) {
            markDirty(*c);
        }
    }
}

void PhysicsWorld::remove(Rigidbody2D& rb) {
    if (rb.physics_ != this) {
        return;
    }
    if (rb.queuedMove_) {
        movers_.erase(std::remove(movers_.begin(), movers_.end(), &rb), movers_.end());
        rb.queuedMove_ = false;
    }
    rb.movePending_ = false; // a body that leaves the world drops its requests
    rb.rotatePending_ = false;
    if (rb.body_ != nullptr) {
        rb.velocity_ = fromB2(rb.body_->body->GetLinearVelocity());
        rb.angularVelocity_ = rb.body_->body->GetAngularVelocity() * kDegPerRad;
        // Marks the colliders dirty but does not rebuild them yet. By the next syncStructure
        // physics_ is null here, so carrierOf passes this rigidbody over and finds an ancestor's,
        // or none.
        destroyBody(rb.body_); // its colliders rebuild elsewhere unless they go too
        rb.body_ = nullptr;
    }
    const size_t i = static_cast<size_t>(rb.listIndex_);
    // Fills the gap with the last entry instead of shifting the list: removing index 1 of 4 moves
    // the entry at 3 to 1. If rb is itself the last, it is assigned to its own slot, so its
    // listIndex_ must be reset after this.
    rigidbodies_[i] = rigidbodies_.back();
    rigidbodies_[i]->listIndex_ = rb.listIndex_;
    rigidbodies_.pop_back();
    rb.listIndex_ = -1;
    rb.physics_ = nullptr;
}

void PhysicsWorld::rigidbodyChanged(Rigidbody2D& rb, bool typeChanged) {
    if (rb.body_ == nullptr) {
        return;
    }
    b2Body* b = rb.body_->body;
    const bool kinematic = rb.type_ == BodyType::Kinematic;
    b->SetType(box2dType(rb.type_));
    // Since Box2D sees a kinematic body as dynamic, gravity and rotation by contacts are switched
    // off by hand. Fixed rotation does not stop applyMoves from turning it, because an angular
    // velocity set directly still takes effect.
    b->SetGravityScale(kinematic ? 0.0f : rb.gravityScale_);
    b->SetFixedRotation(kinematic || rb.fixedRotation_);
    if (b->IsEnabled() != rb.simulated_) {
        b->SetEnabled(rb.simulated_);
    }
    if (typeChanged) {
        // Whether solids answer physically depends on the type: rebuild them.
        for (Collider* c : rb.body_->colliders) {
            markDirty(*c);
        }
    }
}

void PhysicsWorld::queueMove(Rigidbody2D& rb) {
    if (!rb.queuedMove_) {
        rb.queuedMove_ = true;
        movers_.push_back(&rb);
    }
}

// --- Bodies and fixtures ----------------------------------------------------------------

PhysicsBody* PhysicsWorld::createBody(GameObject& owner, Rigidbody2D* rb) {
    // A body destroyed earlier is taken again: a static collider scaled by a tween is
    // rebuilt, its body with it, at every step.
    std::unique_ptr<PhysicsBody> pb;
    if (spare_.empty()) {
        pb = std::make_unique<PhysicsBody>();
    } else {
        pb = std::move(spare_.back());
        spare_.pop_back();
        // Keeps the list's allocated memory while every other field returns to its default.
        // destroyBody has already emptied the list.
        std::vector<Collider*> room = std::move(pb->colliders);
        *pb = PhysicsBody{};
        pb->colliders = std::move(room);
    }
    pb->owner = &owner;
    pb->rigidbody = rb;
    const Transform& t = owner.transform();
    const Vec3 p = t.position();
    const float rot = t.rotation();

    b2BodyDef def;
    def.position = {p.x, p.y};
    def.angle = rot * kRadPerDeg;
    def.allowSleep = false;
    if (rb != nullptr) {
        const bool kinematic = rb->type_ == BodyType::Kinematic;
        def.type = box2dType(rb->type_);
        def.gravityScale = kinematic ? 0.0f : rb->gravityScale_;
        def.fixedRotation = kinematic || rb->fixedRotation_;
        def.enabled = rb->simulated_;
        if (rb->type_ != BodyType::Static) {
            def.linearVelocity = toB2(rb->velocity_);
            def.angularVelocity = rb->angularVelocity_ * kRadPerDeg;
        }
    }
    pb->body = world_->CreateBody(&def);
    // The PhysicsBody is held by unique_ptr, so this address stays valid when bodies_ grows or is
    // reordered. Colliders and rigidbodies keep the same pointer.
    pb->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(pb.get());
    pb->transformPos = p.xy();
    pb->transformRot = rot;
    pb->scale = t.lossyScale();
    // Read back from Box2D instead of reusing the input, so that writeBack's exact comparison sees
    // no change until the body really moves.
    pb->bodyPos = pb->body->GetPosition();
    pb->bodyAngle = pb->body->GetAngle();
    pb->syncedAt = Transform::epoch();
    pb->index = static_cast<int>(bodies_.size());
    bodies_.push_back(std::move(pb));
    return bodies_.back().get();
}

void PhysicsWorld::destroyBody(PhysicsBody* pb) {
    // The fixtures die with the Box2D body, so each collider drops its pointers first. Those still
    // registered are queued to be built on another body.
    for (Collider* c : pb->colliders) {
        c->fixture_ = nullptr;
        c->body_ = nullptr;
        if (c->physics_ == this) {
            markDirty(*c);
        }
    }
    pb->colliders.clear();
    world_->DestroyBody(pb->body);
    const size_t i = static_cast<size_t>(pb->index);
    spare_.push_back(std::move(bodies_[i]));
    // Swap and pop, with the moved body's index corrected. When the destroyed body is the last
    // one, its slot is already empty and is simply popped.
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = static_cast<int>(i);
    }
    bodies_.pop_back();
}

Rigidbody2D* PhysicsWorld::carrierOf(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o != nullptr; o = o->parent()) {
        for (const auto& comp : o->components()) {
            // The walk starts at the collider's own object, so the nearest rigidbody wins. One not
            // registered with this world is passed over and the search goes on upwards.
            if (auto* rb = componentAs<Rigidbody2D>(comp.get()); rb && rb->physics_ == this) {
                return rb;
            }
        }
    }
    return nullptr;
}

void PhysicsWorld::build(Collider& c) {
    unbuild(c);
    Rigidbody2D* rb = carrierOf(c);
    // Without a rigidbody the collider gets a static body of its own, which unbuild later destroys
    // along with the fixture.
    PhysicsBody* pb = rb != nullptr ? rb->body_ : createBody(c.gameObject(), nullptr);
    // Kinematic bodies never answer contacts; solids of the others do.
    const bool sensor = c.trigger_ || (rb != nullptr && rb->type_ == BodyType::Kinematic);
    const b2PolygonShape shape = shapeFor(c, *pb->owner, sensor);
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = sensor;
    def.density = 1.0f;
    def.friction = 0.2f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.layer_ = PhysicsLayers::clamp(c.gameObject().layer());
    c.fixture_ = pb->body->CreateFixture(&def);
    c.body_ = pb;
    pb->colliders.push_back(&c);
}

void PhysicsWorld::unbuild(Collider& c) {
    PhysicsBody* pb = c.body_;
    if (pb == nullptr) {
        return;
    }
    pb->body->DestroyFixture(c.fixture_);
    // Has to happen before destroyBody, which would otherwise find the collider in the list and
    // queue it for yet another build.
    pb->colliders.erase(std::remove(pb->colliders.begin(), pb->colliders.end(), &c),
                        pb->colliders.end());
    c.fixture_ = nullptr;
    c.body_ = nullptr;
    if (pb->rigidbody == nullptr) {
        destroyBody(pb); // a static collider's own body goes with it
    }
}

// --- The step -------------------------------------------------------------------------

void PhysicsWorld::syncStructure() {
    if (refilterAll_) {
        refilterAll_ = false;
        for (const auto& pb : bodies_) {
            for (Collider* c : pb->colliders) {
                c->fixture_->Refilter();
            }
        }
    }
    for (size_t i = 0; i < dirty_.size(); ++i) {
        Collider* c = dirty_[i].get();
        if (c != nullptr && c->dirty_ && c->physics_ == this) {
            c->dirty_ = false;
            build(*c);
        }
    }
    dirty_.clear();
}

void PhysicsWorld::syncPoses() {
    bool rescaled = false;
    // Colliders are only marked here. Rebuilding one can destroy and append bodies, which would
    // reorder bodies_ under this loop, so syncStructure waits until the loop is over.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PhysicsBody& pb = *bodies_[i];
        b2Body* b = pb.body;
        // A disabled body keeps its old syncedAt, so whatever its object did meanwhile is caught
        // up once it is enabled again.
        if (!b->IsEnabled()) {
            continue;
        }
        const Transform& t = pb.owner->transform();
        // Most bodies (lines, crossings, scenery) never move.
        if (t.chainChangedAt() > pb.syncedAt) {
            const Vec2 p = t.position().xy();
            const float rot = t.rotation();
            // Poses that writeBack put into the transform equal the stored ones and stop here.
            // Only a move made by the scene resets the body.
            if (!samePlace(p, pb.transformPos) || rot != pb.transformRot) {
                b->SetTransform(toB2(p), rot * kRadPerDeg);
                pb.transformPos = p;
                pb.transformRot = rot;
                pb.bodyPos = b->GetPosition();
                pb.bodyAngle = b->GetAngle();
            }
            const Vec3 s = t.lossyScale();
            // Extents are baked into the fixture with the scale applied, so a new scale needs a
            // new fixture.
            if (!(s == pb.scale)) {
                pb.scale = s;
                for (Collider* c : pb.colliders) {
                    markDirty(*c); // rebuilt under the same id: a lasting overlap is not new
                }
                rescaled = true;
            }
            pb.syncedAt = Transform::epoch();
        }
        for (Collider* c : pb.colliders) {
            const int layer = PhysicsLayers::clamp(c->gameObject().layer());
            if (layer != c->layer_) {
                c->layer_ = layer;
                c->fixture_->Refilter();
            }
        }
    }
    if (rescaled) {
        syncStructure();
    }
}

void PhysicsWorld::applyMoves(float dt) {
    for (Rigidbody2D* rb : movers_) {
        PhysicsBody* pb = rb->body_;
        const bool move = rb->movePending_;
        const bool turn = rb->rotatePending_;
        // Cleared before the check below, so a request made for a disabled body is dropped, not
        // kept for later.
        rb->movePending_ = false;
        rb->rotatePending_ = false;
        if (pb == nullptr || !pb->body->IsEnabled()) {
            continue;
        }
        b2Body* b = pb->body;
        const b2Vec2 pos = b->GetPosition();
        const float angle = b->GetAngle();
        b2Vec2 jumpPos = pos;
        float jumpAngle = angle;
        // A static body has no velocity to sweep with, so it always jumps.
        bool jump = rb->type_ == BodyType::Static;
        if (move) {
            jumpPos = toB2(rb->moveTarget_);
        }
        if (turn) {
            jumpAngle = rb->rotateTarget_ * kRadPerDeg;
        }
        if (!jump) {
            // The velocity set below serves this one step only; finishMoves puts the saved one
            // back, so a requested move leaves no momentum behind.
            pb->savedVelocity = b->GetLinearVelocity();
            pb->savedAngular = b->GetAngularVelocity();
            pb->restoreVelocity = true;
            if (move) {
                const b2Vec2 d = jumpPos - pos;
                const bool far = d.Length() > kJumpDistance;
                // The velocity that covers the distance in one step: 0.1 units with dt 0.02 gives
                // 5 units per second. A target 2 units away is beyond kJumpDistance, so the
                // velocity is zero and the body is placed there directly.
                b->SetLinearVelocity(far ? b2Vec2(0.0f, 0.0f) : (1.0f / dt) * d);
                jump = far;
                // Position and angle are judged separately. If only the turn is too far,
                // SetTransform must leave the position where it is and let the velocity carry the
                // body.
                if (!far) {
                    jumpPos = pos;
                }
            }
            if (turn) {
                const float d = jumpAngle - angle;
                const bool far = std::fabs(d) > kJumpAngle;
                b->SetAngularVelocity(far ? 0.0f : d / dt);
                jump = jump || far;
                if (!far) {
                    jumpAngle = angle;
                }
            }
        }
        if (jump) {
            b->SetTransform(jumpPos, jumpAngle);
        }
    }
}

void PhysicsWorld::finishMoves() {
    for (Rigidbody2D* rb : movers_) {
        rb->queuedMove_ = false;
        if (PhysicsBody* pb = rb->body_; pb != nullptr && pb->restoreVelocity) {
            pb->restoreVelocity = false;
            pb->body->SetLinearVelocity(pb->savedVelocity);
            pb->body->SetAngularVelocity(pb->savedAngular);
        }
    }
    movers_.clear();
}

void PhysicsWorld::writeBack() {
    for (const auto& pbp : bodies_) {
        PhysicsBody& pb = *pbp;
        const b2Body* b = pb.body;
        // Static bodies move only by their own requests, which land here too.
        if (pb.rigidbody == nullptr || !b->IsEnabled()) {
            continue;
        }
        const b2Vec2 p = b->GetPosition();
        const float a = b->GetAngle();
        Transform& t = pb.owner->transform();
        // An unmoved body leaves its transform untouched, which spares it a pointless change and
        // the rounding between radians and degrees.
        if (p.x != pb.bodyPos.x || p.y != pb.bodyPos.y) {
            t.setPosition({p.x, p.y, t.position().z});
            pb.bodyPos = p;
            pb.transformPos = t.position().xy(); // as the transform holds it, after rounding
        }
        if (a != pb.bodyAngle) {
            t.setRotation(a * kDegPerRad);
            pb.bodyAngle = a;
            pb.transformRot = t.rotation();
        }
    }
}

void PhysicsWorld::fixedStep(double dt) {
    const float h = static_cast<float>(dt);
    // Written this way round to reject NaN as well as zero and negative steps; applyMoves divides
    // by h.
    if (!(h > 0.0f)) {
        return;
    }
    syncStructure();
    syncPoses();
    applyMoves(h);
    world_->Step(h, kVelocityIterations, kPositionIterations);
    ++steps_;
    // Runs before deliver, so that contact handlers see restored velocities, and a move they
    // request lands in an emptied movers_ and waits for the next step.
    finishMoves();
    writeBack();
    contacts_->collect(*world_);
    contacts_->deliver();
}

// --- Queries --------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance,
                                                LayerMask mask) {
    // Builds waiting colliders so the ray can meet them. Poses are not synced here: a body whose
    // object has moved since the last step is still hit at its old place.
    syncStructure();
    return RayQuery(*world_, found_).cast(origin, direction, distance, mask);
}

} // namespace cs
