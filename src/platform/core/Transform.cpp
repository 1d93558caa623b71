/*
 * Turns local placements into world ones and back. Points go through a cached affine matrix built
 * from the parent chain, while world rotation and scale are summed or multiplied directly along
 * that chain. Every setter ends in changed(), which starts a new shared epoch and so makes all
 * cached world matrices stale.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

Transform::Affine Transform::localMatrix() const {
    // The cached values start as cosine 1 and sine 0 for a turn of 0, so an object that never
    // turns skips the trigonometry.
    if (localRotation_ != turnOf_) {
        const float r = localRotation_ * kDegToRad;
        cos_ = std::cos(r);
        sin_ = std::sin(r);
        turnOf_ = localRotation_;
    }
    const float cs = cos_;
    const float sn = sin_;
    Affine m;
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.sz = localScale_.z;
    m.tz = localPosition_.z;
    return m;
}

// Applies l first, then p. With a parent scaled by 2 at x = 10 and a child at x = 3, tx becomes 2
// * 3 + 10 = 16.
Transform::Affine Transform::multiply(const Affine& p, const Affine& l) {
    Affine m;
    m.a = p.a * l.a + p.c * l.b;
    m.b = p.b * l.a + p.d * l.b;
    m.c = p.a * l.c + p.c * l.d;
    m.d = p.b * l.c + p.d * l.d;
    m.tx = p.a * l.tx + p.c * l.ty + p.tx;
    m.ty = p.b * l.tx + p.d * l.ty + p.ty;
    m.sz = p.sz * l.sz;
    m.tz = p.sz * l.tz + p.tz;
    return m;
}

Transform::Affine Transform::worldMatrix() const {
    // epoch_ starts at 1 and worldEpoch_ at 0, so the first request computes. The recursion fills
    // the caches of the ancestors too, and siblings then reuse them.
    if (worldEpoch_ != epoch_) {
        const GameObject* p = owner_.parent();
        world_ =
            p != nullptr ? multiply(p->transform().worldMatrix(), localMatrix()) : localMatrix();
        worldEpoch_ = epoch_;
    }
    return world_;
}

Vec3 Transform::apply(const Affine& m, Vec3 v) {
    return {m.a * v.x + m.c * v.y + m.tx, m.b * v.x + m.d * v.y + m.ty, m.sz * v.z + m.tz};
}

Vec3 Transform::applyInverse(const Affine& m, Vec3 v) {
    const float det = m.a * m.d - m.b * m.c;
    const float x = v.x - m.tx;
    const float y = v.y - m.ty;
    if (std::fabs(det) < 1e-12f) {
        return {x, y, v.z - m.tz}; // a zero scale has no inverse; keep the offset
    }
    const float inv = 1.0f / det;
    // Depth is scaled apart from the 2x2 part, so a flat z scale needs its own guard against
    // dividing by zero.
    const float z = std::fabs(m.sz) < 1e-12f ? v.z - m.tz : (v.z - m.tz) / m.sz;
    return {(m.d * x - m.c * y) * inv, (-m.b * x + m.a * y) * inv, z};
}

uint64_t Transform::chainChangedAt() const {
    uint64_t at = changedAt_;
    // A change stamps just the object it was made on, so the parents' stamps have to be looked at
    // too.
    for (const GameObject* p = owner_.parent(); p != nullptr; p = p->parent()) {
        at = std::max(at, p->transform().changedAt_);
    }
    return at;
}

Vec3 Transform::position() const {
    const GameObject* p = owner_.parent();
    // localPosition_ is in the parent's space, so the parent's matrix is enough and this object's
    // own is not needed.
    return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    const GameObject* parent = owner_.parent();
    localPosition_ = parent ? parent->transform().inverseTransformPoint(p) : p;
    changed();
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const GameObject* p = owner_.parent(); p != nullptr; p = p->parent()) {
        r += p->transform().localRotation_;
    }
    return r;
}

void Transform::setRotation(float degrees) {
    const GameObject* p = owner_.parent();
    // With the parent at 90 degrees, asking for 30 stores a local -60.
    localRotation_ = p ? degrees - p->transform().rotation() : degrees;
    changed();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* p = owner_.parent(); p != nullptr; p = p->parent()) {
        const Vec3 ps = p->transform().localScale_;
        // Scales multiply per axis without regard to turns between the levels.
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Vec2 Transform::up() const {
    const float r = rotation() * kDegToRad;
    // At 0 degrees this is (0, 1); at 90 degrees it is (-1, 0).
    return {-std::sin(r), std::cos(r)};
}

Vec2 Transform::right() const {
    const float r = rotation() * kDegToRad;
    return {std::cos(r), std::sin(r)};
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return apply(worldMatrix(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return applyInverse(worldMatrix(), world);
}

// Turns only: scale and position have no effect, so the length of the input is kept.
Vec2 Transform::transformDirection(Vec2 local) const {
    const float r = rotation() * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {c * local.x - s * local.y, s * local.x + c * local.y};
}

} // namespace cs
