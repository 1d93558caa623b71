/*
 * Answers a ray query in two stages: it first gathers the fixtures that contain the origin, and
 * only when there are none does it cast a ray through the Box2D world. Both stages use callbacks
 * that pass over colliders that are disabled or on a layer outside the mask.
 */
#include "platform/physics/internal/RayQuery.h"

#include "platform/physics/Collider.h"
#include "platform/physics/internal/PhysicsBody.h"

#include <box2d/b2_world.h>

#include <algorithm>

namespace cs {

namespace {

constexpr float kLongestRay = 1.0e5f;

class ClosestRay final : public b2RayCastCallback {
public:
    explicit ClosestRay(LayerMask mask) : mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        const Collider* c = colliderOf(f);
        if (!c->isActiveAndEnabled() ||
            (mask_ & PhysicsLayers::bit(c->gameObject().layer())) == 0) {
            // A negative result tells Box2D to ignore this fixture and go on with the ray at its
            // present length.
            return -1.0f;
        }
        hit = f;
        hitPoint = point;
        hitNormal = normal;
        hitFraction = fraction;
        // Returning the fraction clips the ray here, so after a hit at 0.6 nothing beyond 0.6 is
        // reported and the last hit stored is the nearest.
        return fraction;
    }
    b2Fixture* hit = nullptr;
    b2Vec2 hitPoint{0.0f, 0.0f};
    b2Vec2 hitNormal{0.0f, 0.0f};
    float hitFraction = 1.0f;

private:
    LayerMask mask_;
};

// Every eligible fixture that contains a point.
class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, LayerMask mask, std::vector<b2Fixture*>& found)
        : point_(point), mask_(mask), found_(found) {}
    bool ReportFixture(b2Fixture* f) override {
        const Collider* c = colliderOf(f);
        // The tree query matches bounding boxes only, so TestPoint decides whether the shape
        // itself holds the point.
        if (c->isActiveAndEnabled() && (mask_ & PhysicsLayers::bit(c->gameObject().layer())) != 0 &&
            f->TestPoint(point_)) {
            found_.push_back(f);
        }
        return true;
    }

private:
    b2Vec2 point_;
    LayerMask mask_;
    std::vector<b2Fixture*>& found_;
};

} // namespace

std::optional<RaycastHit> RayQuery::cast(Vec2 origin, Vec2 direction, float distance,
                                         LayerMask mask) {
    const float len = direction.length();
    // Written as negations so that NaN fails as well; a distance of zero passes, since the origin
    // may lie inside a collider.
    if (!(len > 1e-9f) || !(distance >= 0.0f)) {
        return std::nullopt;
    }
    const Vec2 dir = direction / len;
    const auto hitOf = [](b2Fixture* f) {
        Collider* c = colliderOf(f);
        RaycastHit h;
        h.collider = c;
        h.gameObject = &c->gameObject();
        h.rigidbody = c->attachedRigidbody();
        return h;
    };

    // A ray that starts inside a collider hits it at once.
    const b2Vec2 o = toB2(origin);
    found_.clear();
    PointQuery inside(o, mask, found_);
    b2AABB box;
    box.lowerBound = o - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = o + b2Vec2(1e-4f, 1e-4f);
    world_.QueryAABB(&inside, box);
    if (!found_.empty()) {
        // Several may hold the origin: the one that joined the world first wins, so the
        // answer does not hang on the tree's layout.
        b2Fixture* first = found_.front();
        for (b2Fixture* f : found_) {
            if (colliderOf(f)->id_ < colliderOf(first)->id_) {
                first = f;
            }
        }
        RaycastHit h = hitOf(first);
        h.point = origin;
        h.normal = -dir;
        h.distance = 0.0f;
        return h;
    }

    // The default distance is infinite, and an infinite reach would give an end point of
    // infinities or NaN (0 times infinity).
    const float reach = std::min(distance, kLongestRay);
    if (!(reach > 0.0f)) {
        return std::nullopt;
    }
    ClosestRay ray(mask);
    world_.RayCast(&ray, o, toB2(origin + dir * reach));
    if (ray.hit == nullptr) {
        return std::nullopt;
    }
    RaycastHit h = hitOf(ray.hit);
    h.point = fromB2(ray.hitPoint);
    h.normal = fromB2(ray.hitNormal);
    // The fraction is relative to the capped reach, not the distance asked for: 0.25 of a reach of
    // 20 is 5.
    h.distance = ray.hitFraction * reach;
    return h;
}

} // namespace cs
