/*
 * Expands a 64-bit seed into four 32-bit state words and steps them for each random number. The
 * range functions and value() draw through next(), so one extra draw shifts all later results of a
 * replayed seed.
 */
#include "platform/core/Random.h"

namespace cs {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must lie in 1..31, since a shift by 32 is undefined.
uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Random::setSeed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = splitmix(x);
    const uint64_t b = splitmix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would stay zero for ever and next() would return only 0.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) {
        s_[0] = 1;
    }
}

uint32_t Random::next() {
    const uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

// An empty range draws nothing. For range(3, 9) the span is 6, and a draw of 0x80000000 picks 3,
// giving 6.
int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps every value reachable without modulo bias worth noticing.
    const uint64_t pick = (static_cast<uint64_t>(next()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(next() >> 8) / 16777215.0f;
}

float Random::range(float a, float b) {
    return a + (b - a) * value();
}

} // namespace cs
