#pragma once

#include "platform/math/Color.h"

#include <vector>

namespace cs {

/// Colours along 0..1 (a trail's or a particle's age), blended linearly between keys.
class ColorGradient {
public:
    struct Key {
        float t;
        Color color;
    };

    ColorGradient() = default;
    explicit ColorGradient(Color constant) : keys_{{0.0f, constant}} {}
    ColorGradient(Color from, Color to) : keys_{{0.0f, from}, {1.0f, to}} {}
    /// Keys in any order; they are sorted by t.
    explicit ColorGradient(std::vector<Key> keys);

    Color evaluate(float t) const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    // Built by count, not from a braced list: GCC 12 misreads the list's temporary array
    // as uninitialised at -O3 (-Wmaybe-uninitialized).
    std::vector<Key> keys_ = std::vector<Key>(1, Key{0.0f, Color::white()});
};

} // namespace cs
