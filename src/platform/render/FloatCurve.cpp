/*
 * Sorts its keys once on construction; evaluation gives `blendKeys` a linear blend, so 2 and 4 at
 * u = 0.25 make 2.5.
 */
#include "platform/render/FloatCurve.h"

#include "platform/render/KeyBlend.h"

namespace cs {

FloatCurve::FloatCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    sortKeys(keys_);
}

float FloatCurve::evaluate(float t) const {
    return blendKeys(keys_, &Key::value, t, 1.0f,
                     [](float a, float b, float u) { return a + (b - a) * u; });
}

} // namespace cs
