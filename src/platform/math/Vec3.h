/*
 * Gives by-value arithmetic for 3D points and scales, and converts to and from Vec2 so flat code
 * can drop or supply the depth.
 */
#pragma once

#include "platform/math/Vec2.h"

#include <cmath>

namespace cs {

/// A 3D vector; the game lives in the xy plane, z orders depth and rides along.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 passes where a Vec3 is expected, with z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // Exact comparison of the three components, z included.
    constexpr bool operator==(const Vec3&) const = default;

    // z counts here and in distance, so use xy() first for a distance within the plane.
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float l = length();
        // A near-zero vector gives zero instead of a division by zero.
        return l > 1e-9f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
};

} // namespace cs
