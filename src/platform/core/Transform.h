#pragma once

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <cstdint>

namespace cs {

class GameObject;

/// Placement of an object relative to its parent: position, rotation in degrees about z,
/// scale. World values are derived through the parent chain on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        changed();
    }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) {
        localRotation_ = degrees;
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        changed();
    }

    Vec3 position() const;
    void setPosition(Vec3 p);
    /// World rotation in degrees about z (sum along the parent chain).
    float rotation() const;
    void setRotation(float degrees);
    /// Product of the scales along the parent chain.
    Vec3 lossyScale() const;

    /// World direction of the local +y axis (the forward of a car) and +x axis.
    Vec2 up() const;
    Vec2 right() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec2 transformDirection(Vec2 local) const;

    void translate(Vec3 delta) { setPosition(position() + delta); }
    void rotate(float degrees) {
        localRotation_ += degrees;
        changed();
    }

    GameObject& gameObject() const { return owner_; }

    /// To be called when the object changes parent.
    void parentChanged() { changed(); }
    /// A count that grows with every change of any placement or parent.
    static uint64_t epoch() { return epoch_; }
    /// When this placement or one of its parents last changed, on that count.
    uint64_t chainChangedAt() const;

private:
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1; // column-major 2x2: x' = a*x + c*y, y' = b*x + d*y
        float tx = 0, ty = 0;
        float sz = 1, tz = 0;
    };
    Affine localMatrix() const;
    Affine worldMatrix() const;
    static Affine multiply(const Affine& p, const Affine& l);
    static Vec3 apply(const Affine& m, Vec3 v);
    static Vec3 applyInverse(const Affine& m, Vec3 v);

    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    // The turn's cosine and sine, worked out again only when the turn changes: most
    // objects never turn, and world places walk every parent.
    void changed() { changedAt_ = ++epoch_; }

    // Any change of any placement starts a new epoch; a world matrix worked out in this
    // one still holds.
    static inline uint64_t epoch_ = 1;
    uint64_t changedAt_ = 0;
    mutable uint64_t worldEpoch_ = 0;
    mutable Affine world_;
    mutable float turnOf_ = 0.0f;
    mutable float cos_ = 1.0f;
    mutable float sin_ = 0.0f;
};

} // namespace cs
