#include "engine/core/Random.h"

#include <algorithm>

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

uint64_t Random::Mix(uint64_t value) {
    return SplitMix64(value);
}

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    // splitmix64 never yields an all-zero state, which is the one state xoshiro cannot leave.
    uint64_t x = seed;
    for (uint64_t& word : state_) word = SplitMix64(x);
}

uint64_t Random::NextU64() {
    const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Reject the few values at the bottom of the 64-bit range that would make `% span` favour small results.
    const uint64_t threshold = (0 - span) % span;
    uint64_t draw;
    do {
        draw = NextU64();
    } while (draw < threshold);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double t = Value();
    const float result = static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
    // Rounding to float must not step outside the requested interval.
    return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Value() {
    // 24 random bits fill a float's mantissa; dividing by 2^24 - 1 makes 1.0 reachable.
    constexpr float kMaxDraw = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(NextU64() >> 40) / kMaxDraw;
}

Random& Random::Global() {
    static Random global;
    return global;
}

}  // namespace engine
