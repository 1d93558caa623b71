#pragma once

#include <cmath>

namespace cs {

/// An angle in degrees folded into (-180, 180].
inline float foldDegrees(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180.0f) {
        a += 360.0f;
    } else if (a > 180.0f) {
        a -= 360.0f;
    }
    return a;
}

/// The turn in degrees from `from` to `to` the shorter way round, in (-180, 180].
inline float turnDegrees(float from, float to) {
    return foldDegrees(to - from);
}

} // namespace cs
