#pragma once

#include <cstdint>

namespace cs {

/// The game's one random generator (xoshiro128**), seedable so a run can be replayed.
/// Integer ranges exclude their upper bound; real ranges include both ends.
class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);

    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// A real in [a, b] (either order).
    float range(float a, float b);
    /// A real in [0, 1].
    float value();
    uint32_t next();

private:
    uint32_t s_[4];
};

} // namespace cs
