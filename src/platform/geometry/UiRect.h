/*
 * Rectangle arithmetic on floats, worked out on demand from the stored corner and size.
 */
#pragma once

#include "platform/math/Vec2.h"

#include <algorithm>

namespace cs {

/// An axis-aligned rectangle: minimum corner and size (y up).
struct UiRect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + w, y + h}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Edges count as inside, so a point on the border shared by two touching rectangles is in
    // both.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    constexpr bool operator==(const UiRect&) const = default;

    static UiRect intersect(const UiRect& p, const UiRect& q) {
        const float x0 = std::max(p.x, q.x), y0 = std::max(p.y, q.y);
        const float x1 = std::min(p.x + p.w, q.x + q.w), y1 = std::min(p.y + p.h, q.y + q.h);
        // Rectangles apart get size 0, not a negative one: spans 0..10 and 20..30 give x0 = 20, x1
        // = 10, width 0.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

} // namespace cs
