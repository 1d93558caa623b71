#include "platform/render/ColorGradient.h"

#include <algorithm>

namespace cs {

ColorGradient::ColorGradient(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.t < b.t; });
}

Color ColorGradient::evaluate(float t) const {
    if (keys_.empty()) {
        return Color::white();
    }
    if (t <= keys_.front().t) {
        return keys_.front().color;
    }
    for (size_t i = 1; i < keys_.size(); ++i) {
        if (t <= keys_[i].t) {
            const Key& a = keys_[i - 1];
            const Key& b = keys_[i];
            const float span = b.t - a.t;
            return Color::lerp(a.color, b.color, span > 0.0f ? (t - a.t) / span : 1.0f);
        }
    }
    return keys_.back().color;
}

} // namespace cs
