/*
 * Computes easing curves and finds them by name. One table ties each Ease value to its function
 * and its lower-case name; evaluateEase uses it by position, easeFromName by searching the names.
 * Progress at or beyond either end is settled in evaluateEase before a curve is called.
 */
#include "platform/tween/Ease.h"

#include <cctype>
#include <cmath>
#include <string>

namespace cs {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

float linear(float t) {
    return t;
}
float inQuad(float t) {
    return t * t;
}
float outQuad(float t) {
    return t * (2.0f - t);
}
float inOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
}
float inSine(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float outSine(float t) {
    return std::sin(t * kPi * 0.5f);
}
float inOutSine(float t) {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}
float inExpo(float t) {
    // The power alone gives 2 to the -10, about 0.001, at t = 0, so the start is set to exactly 0.
    // outExpo needs the same at its end.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
float outExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float inOutExpo(float t) {
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                    : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
}
float inBack(float t) {
    return t * t * ((kBack + 1.0f) * t - kBack);
}
float outBack(float t) {
    // u runs from -1 to 0, which makes this the mirror of inBack: halfway, inBack gives about
    // -0.088 and outBack about 1.088.
    const float u = t - 1.0f;
    return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
}
float inOutBack(float t) {
    // Each half is drawn at half height, so the larger constant, about 2.595, keeps the overshoot
    // near 10 percent. Both halves give 0.5 at t = 0.5, so the curve has no jump there.
    const float s = kBack * 1.525f;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (u * u * ((s + 1.0f) * u - s));
    }
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}
float inCubic(float t) {
    return t * t * t;
}
float outCubic(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float inOutCubic(float t) {
    return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
}

using EaseFn = float (*)(float);
// Rows must stay in the order of the Ease enumerators, because evaluateEase uses the enum value as
// the row index; a row out of place would run another curve.
struct Entry {
    Ease ease;
    EaseFn fn;
    const char* name;
};
// One row per curve: the value, its function and its name.
constexpr Entry kTable[] = {
    {Ease::Linear, linear, "linear"},          {Ease::InQuad, inQuad, "inquad"},
    {Ease::OutQuad, outQuad, "outquad"},       {Ease::InOutQuad, inOutQuad, "inoutquad"},
    {Ease::InSine, inSine, "insine"},          {Ease::OutSine, outSine, "outsine"},
    {Ease::InOutSine, inOutSine, "inoutsine"}, {Ease::InExpo, inExpo, "inexpo"},
    {Ease::OutExpo, outExpo, "outexpo"},       {Ease::InOutExpo, inOutExpo, "inoutexpo"},
    {Ease::InBack, inBack, "inback"},          {Ease::OutBack, outBack, "outback"},
    {Ease::InOutBack, inOutBack, "inoutback"}, {Ease::InCubic, inCubic, "incubic"},
    {Ease::OutCubic, outCubic, "outcubic"},    {Ease::InOutCubic, inOutCubic, "inoutcubic"},
};

} // namespace

float evaluateEase(Ease e, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return kTable[static_cast<int>(e)].fn(t);
}

// When no name matches, out keeps the value it had.
bool easeFromName(std::string_view name, Ease& out) {
    // Accept "easeOutExpo", "outExpo", "OutExpo", "out_expo" alike.
    std::string key;
    for (char ch : name) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
    }
    // By now easeOutExpo has become easeoutexpo, and it loses the prefix to match outexpo.
    if (key.rfind("ease", 0) == 0 && key.size() > 4) {
        key.erase(0, 4);
    }
    for (const Entry& e : kTable) {
        if (key == e.name) {
            out = e.ease;
            return true;
        }
    }
    return false;
}

} // namespace cs
