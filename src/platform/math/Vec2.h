/*
 * Gives small by-value arithmetic for 2D points and directions, constexpr except where a square
 * root is needed.
 */
#pragma once

#include <cmath>

namespace cs {

/// A 2D vector in world units or interface pixels.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Does not check for a zero divisor.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares the floats exactly, with no tolerance.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        float l = length();
        // A vector too short to have a usable direction becomes zero, which avoids dividing by
        // zero. (3, 4) has length 5 and gives (0.6, 0.8).
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

} // namespace cs
