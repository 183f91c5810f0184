#pragma once

#include <cstdint>

namespace engine {

// The game's random number generator: xoshiro256** seeded through splitmix64. All mapping to ranges is done
// here rather than with the standard distributions, so a seed gives the same race on every compiler and
// platform (replays, `--seed`, tests).
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed);

    void Seed(uint64_t seed);
    uint64_t NextU64();

    // Uniform in [minInclusive, maxExclusive); returns minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive]; both ends can come out. Reversed bounds give a value between them.
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    float Value();

    // The shared generator that gameplay draws from; `--seed` seeds it.
    static Random& Global();
    // splitmix64 of `value`: spreads related numbers (a seed and a run index) into unrelated seeds.
    static uint64_t Mix(uint64_t value);

private:
    uint64_t state_[4];
};

}  // namespace engine
