#pragma once
// Random numbers for scripts; seeded, so a run can be repeated.

#include <cstdint>
#include <random>

namespace rc {

class Random {
public:
    explicit Random(uint32_t seed = 20261223u) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    /// An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
    }
    /// A float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(gen_);
    }

private:
    std::mt19937 gen_;
};

}  // namespace rc
