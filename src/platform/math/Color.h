/*
 * Holds a colour as four floats with blending and conversion from packed hex, usable in constant
 * expressions.
 */
#pragma once

namespace cs {

/// A colour with components in [0, 1].
struct Color {
    // A default colour is opaque white.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color lerp(Color x, Color y, float t) {
        // t is not clamped, so values outside 0 to 1 run past the end colours.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB and an alpha byte.
    static constexpr Color rgb(unsigned hex, unsigned alpha = 255) {
        // 0xFF8000 gives r = 1, g = 128 / 255, about 0.502, and b = 0.
        return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
                static_cast<float>((hex >> 8) & 0xff) / 255.0f,
                static_cast<float>(hex & 0xff) / 255.0f, static_cast<float>(alpha) / 255.0f};
    }
};

} // namespace cs
