#include "platform/render/FloatCurve.h"

#include <algorithm>

namespace cs {

FloatCurve::FloatCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.t < b.t; });
}

float FloatCurve::evaluate(float t) const {
    if (keys_.empty()) {
        return 1.0f;
    }
    if (t <= keys_.front().t) {
        return keys_.front().value;
    }
    for (size_t i = 1; i < keys_.size(); ++i) {
        if (t <= keys_[i].t) {
            const Key& a = keys_[i - 1];
            const Key& b = keys_[i];
            const float span = b.t - a.t;
            return a.value + (b.value - a.value) * (span > 0.0f ? (t - a.t) / span : 1.0f);
        }
    }
    return keys_.back().value;
}

} // namespace cs
