#pragma once

namespace cs {

/// Where content sits in its box: text in a label, cells in a grid.
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// 0 for left, 0.5 for centre, 1 for right.
constexpr float alignmentX(Alignment a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
/// 0 for upper, 0.5 for middle, 1 for lower (a fraction of the free space above the content).
constexpr float alignmentDown(Alignment a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

} // namespace cs
