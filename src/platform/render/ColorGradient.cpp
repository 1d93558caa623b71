/*
 * Sorts its keys once on construction and leaves each evaluation to `blendKeys`, with
 * `Color::lerp` as the blend.
 */
#include "platform/render/ColorGradient.h"

#include "platform/render/KeyBlend.h"

namespace cs {

ColorGradient::ColorGradient(std::vector<Key> keys) : keys_(std::move(keys)) {
    sortKeys(keys_);
}

Color ColorGradient::evaluate(float t) const {
    return blendKeys(keys_, &Key::color, t, Color::white(), Color::lerp);
}

} // namespace cs
