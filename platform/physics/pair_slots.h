#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rc {

/// A table from a pair of objects to a number, for the few hundred pairs of a physics step:
/// open addressing in one flat array, rebuilt whole rather than edited. (a, b) and (b, a)
/// are two keys: callers put each pair in one order, e.g. by address.
class PairSlots {
public:
    static constexpr uint32_t kNone = ~uint32_t{0};
    /// Empties the table and makes room for `count` pairs.
    void reset(size_t count);
    /// The number kept for the pair, or kNone.
    uint32_t find(const void* a, const void* b) const;
    /// Keeps `value` for the pair; returns the number it held before, or kNone.
    uint32_t put(const void* a, const void* b, uint32_t value);

private:
    struct Cell {
        const void* a = nullptr;
        const void* b = nullptr;
        uint32_t value = kNone;
    };
    size_t cellOf(const void* a, const void* b) const;
    std::vector<Cell> cells_;
    size_t mask_ = 0;
};

}  // namespace rc
