#pragma once

#include "platform/geometry/UiRect.h"
#include "platform/math/Vec2.h"

#include <cmath>

namespace cs {

/// A 2D affine map, the same convention as the transforms: x' = a*x + c*y + tx,
/// y' = b*x + d*y + ty. Used for drawing and hit-testing, where the 3D transform is not needed.
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    /// Translate, rotate (degrees about z), scale: the order a transform applies them.
    static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
        const float r = degrees * 3.14159265358979323846f / 180.0f;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    static Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    Affine2 operator*(const Affine2& l) const {
        return {a * l.a + c * l.b, b * l.a + d * l.b,        a * l.c + c * l.d,
                b * l.c + d * l.d, a * l.tx + c * l.ty + tx, b * l.tx + d * l.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float determinant() const { return a * d - b * c; }
    /// The axis-aligned box around the mapped corners of `r`.
    UiRect bounds(const UiRect& r) const {
        const Vec2 p[4] = {apply(r.min()), apply({r.x + r.w, r.y}), apply(r.max()),
                           apply({r.x, r.y + r.h})};
        float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool invertible() const { return std::fabs(determinant()) > 1e-12f; }
    /// The inverse; a degenerate map (zero scale) inverts to a translation only.
    Affine2 inverse() const {
        const float det = determinant();
        if (std::fabs(det) <= 1e-12f) {
            return translation({-tx, -ty});
        }
        const float inv = 1.0f / det;
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    /// Length of the image of the x and y unit vectors.
    float scaleX() const { return std::sqrt(a * a + b * b); }
    float scaleY() const { return std::sqrt(c * c + d * d); }
};

} // namespace cs
