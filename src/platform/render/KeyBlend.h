#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace cs {

// Keys at times along 0..1, blended linearly between neighbours: what colour gradients and
// number curves share. A Key has a float `t` and a member holding its value.

/// Orders keys by time; keys at the same time keep their order.
template <class Key> void sortKeys(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.t < b.t; });
}

/// The value at t: the first key's before it, the last key's after it, `none` without keys.
/// mix(a, b, u) blends two values by u in 0..1.
template <class Key, class V, class Mix>
V blendKeys(const std::vector<Key>& keys, V Key::*value, float t, V none, Mix mix) {
    if (keys.empty()) {
        return none;
    }
    if (t <= keys.front().t) {
        return keys.front().*value;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.t - a.t;
            return mix(a.*value, b.*value, span > 0.0f ? (t - a.t) / span : 1.0f);
        }
    }
    return keys.back().*value;
}

} // namespace cs
