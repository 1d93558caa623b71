#include "platform/physics/internal/ContactTracker.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/internal/PhysicsBody.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>

namespace cs {

namespace {

// The collider takes part: enabled, on an active object that is not being destroyed.
bool live(const Collider* c) {
    return c != nullptr && c->isActiveAndEnabled() && !c->gameObject().destroyed();
}

// The collider's object is still there to be told.
bool present(const Collider* c) {
    return c != nullptr && !c->gameObject().destroyed() && c->gameObject().activeInHierarchy();
}

// Calls fn on the running components the object had when delivery began, for as long as
// the object stays alive and active.
template <class F> void eachRunningComponent(const ObjectRef& target, F&& fn) {
    GameObject* o = target.get();
    if (o == nullptr) {
        return;
    }
    const size_t count = o->components().size();
    for (size_t i = 0; i < count; ++i) {
        o = target.get();
        if (o == nullptr || !o->activeInHierarchy() || i >= o->components().size()) {
            return;
        }
        Component& c = *o->components()[i];
        if (c.isActiveAndEnabled() && !fn(c)) {
            return;
        }
    }
}

} // namespace

void ContactTracker::collect(b2World& world) {
    overlaps_.clear();
    for (b2Contact* contact = world.GetContactList(); contact != nullptr;
         contact = contact->GetNext()) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // Box2D's own touching flag is a step late for pairs it found at the end of this
        // step, so test the poses the step ended with.
        if (!b2TestOverlap(fa->GetAABB(0), fb->GetAABB(0))) {
            continue;
        }
        const Collider* ca = colliderOf(fa);
        const Collider* cb = colliderOf(fb);
        if (!physics_.layersCollide(ca->layer_, cb->layer_) ||
            !b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                           fb->GetBody()->GetTransform())) {
            continue;
        }
        if (ca->id_ > cb->id_) {
            std::swap(fa, fb);
            std::swap(ca, cb);
        }
        overlaps_.push_back(
            {(uint64_t{ca->id_} << 32) | cb->id_, ca->isTrigger() || cb->isTrigger(), fa, fb});
    }
    std::sort(overlaps_.begin(), overlaps_.end(),
              [](const Overlap& x, const Overlap& y) { return x.key < y.key; });

    pairs_.clear();
    size_t j = 0;
    for (const Overlap& o : overlaps_) {
        while (j < previous_.size() && previous_[j].key < o.key) {
            ++j;
        }
        if (j == previous_.size() || previous_[j].key != o.key ||
            previous_[j].trigger != o.trigger) {
            queue(o);
        }
        pairs_.push_back({o.key, o.trigger});
    }
    previous_.swap(pairs_);
}

void ContactTracker::queue(const Overlap& o) {
    Collider* ca = colliderOf(o.a);
    Collider* cb = colliderOf(o.b);
    Event e;
    e.a = ca;
    e.b = cb;
    e.trigger = o.trigger;
    if (!e.trigger) {
        touchPoints(o.a, o.b, e);
    }
    events_.push_back(e);
}

void ContactTracker::touchPoints(const b2Fixture* fa, const b2Fixture* fb, Event& e) {
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const b2Transform& xb = fb->GetBody()->GetTransform();
    const auto* pa = static_cast<const b2PolygonShape*>(fa->GetShape());
    const auto* pb = static_cast<const b2PolygonShape*>(fb->GetShape());
    b2Manifold m;
    b2CollidePolygons(&m, pa, xa, pb, xb);
    if (m.pointCount > 0) {
        b2WorldManifold wm;
        wm.Initialize(&m, xa, pa->m_radius, xb, pb->m_radius);
        e.pointCount = m.pointCount;
        for (int i = 0; i < m.pointCount; ++i) {
            e.points[static_cast<size_t>(i)] = fromB2(wm.points[i]);
        }
        e.normal = fromB2(wm.normal);
        return;
    }
    // The overlap test and the clipper disagree only at a grazing touch: use the middle of
    // the boxes' common area and the line between their centres.
    b2AABB ba;
    b2AABB bb;
    pa->ComputeAABB(&ba, xa, 0);
    pb->ComputeAABB(&bb, xb, 0);
    const b2Vec2 lo = b2Max(ba.lowerBound, bb.lowerBound);
    const b2Vec2 hi = b2Min(ba.upperBound, bb.upperBound);
    e.pointCount = 1;
    e.points[0] = fromB2(0.5f * (lo + hi));
    const Vec2 between = fromB2(bb.GetCenter() - ba.GetCenter()).normalized();
    e.normal = between == Vec2{} ? Vec2{0.0f, 1.0f} : between;
}

void ContactTracker::deliver() {
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        if (!live(e.a.get()) || !live(e.b.get())) {
            continue; // gone, switched off or deactivated by an earlier event
        }
        send(e, e.a, e.b, -e.normal);
        if (!present(e.a.get()) || !present(e.b.get())) {
            continue;
        }
        send(e, e.b, e.a, e.normal);
    }
    events_.clear();
}

void ContactTracker::send(const Event& e, const Ref<Collider>& self, const Ref<Collider>& other,
                          Vec2 normal) {
    Collider* s = self.get();
    const auto tell = [&](Component& c) {
        Collider* o = other.get();
        if (o == nullptr) {
            return false;
        }
        if (e.trigger) {
            c.onTriggerEnter(*o);
        } else {
            Collision col;
            col.collider = o;
            col.gameObject = &o->gameObject();
            col.rigidbody = o->attachedRigidbody();
            col.points = e.points;
            col.pointCount = e.pointCount;
            col.normal = normal;
            c.onCollisionEnter(col);
        }
        return true;
    };
    // The collider's object hears of it, and so does its body's object when that is another.
    const ObjectRef own(&s->gameObject());
    const Rigidbody2D* rb = s->attachedRigidbody();
    const ObjectRef carrier(
        rb != nullptr && &rb->gameObject() != &s->gameObject() ? &rb->gameObject() : nullptr);
    eachRunningComponent(own, tell);
    if (carrier && present(self.get()) && present(other.get())) {
        eachRunningComponent(carrier, tell);
    }
}

} // namespace cs
