#pragma once

#include <vector>

namespace cs {

/// Numbers along 0..1 (a particle's size over its life), blended linearly between keys.
class FloatCurve {
public:
    struct Key {
        float t;
        float value;
    };

    FloatCurve() = default;
    explicit FloatCurve(float constant) : keys_{{0.0f, constant}} {}
    FloatCurve(float from, float to) : keys_{{0.0f, from}, {1.0f, to}} {}
    explicit FloatCurve(std::vector<Key> keys);

    float evaluate(float t) const;

private:
    std::vector<Key> keys_{{0.0f, 1.0f}};
};

} // namespace cs
