#pragma once

#include <string_view>

namespace cs {

/// The named easing curves. Each maps progress t in [0, 1] to eased progress with
/// f(0) = 0 and f(1) = 1 (back curves overshoot in between).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InCubic,
    OutCubic,
    InOutCubic,
};

/// The ease of a value tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// The ease of a parameter-table tween that names none.
inline constexpr Ease kDefaultTableEase = Ease::OutExpo;

float evaluateEase(Ease e, float t);
/// Looks an ease up by name ("linear", "easeOutExpo", "outBack", ...); false if unknown.
bool easeFromName(std::string_view name, Ease& out);

} // namespace cs
