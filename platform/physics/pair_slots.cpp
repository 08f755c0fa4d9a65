/*
 * Hashes an ordered pair of addresses to a starting cell, then probes forward, wrapping at the
 * end, until the pair or a free cell turns up. reset() has to come first, as it creates the cells
 * that find() and put() probe.
 */
#include "platform/physics/pair_slots.h"

namespace rc {

void PairSlots::reset(size_t count) {
    // For 8 pairs 16 cells are enough; 9 pairs need 18, so the size doubles to 32.
    size_t size = 16;
    while (size < count * 2) size *= 2;  // at most half full
    cells_.assign(size, Cell{});
    mask_ = size - 1;
}

size_t PairSlots::cellOf(const void* a, const void* b) const {
    const uint64_t h = (reinterpret_cast<uintptr_t>(a) * 0x9E3779B97F4A7C15ull) ^
                       (reinterpret_cast<uintptr_t>(b) * 0xC2B2AE3D27D4EB4Full);
    return static_cast<size_t>(h >> 32) & mask_;
}

uint32_t PairSlots::find(const void* a, const void* b) const {
    for (size_t i = cellOf(a, b);; i = (i + 1) & mask_) {
        const Cell& c = cells_[i];
        if (c.value == kNone) return kNone;
        if (c.a == a && c.b == b) return c.value;
    }
}

uint32_t PairSlots::put(const void* a, const void* b, uint32_t value) {
    for (size_t i = cellOf(a, b);; i = (i + 1) & mask_) {
        Cell& c = cells_[i];
        if (c.value == kNone || (c.a == a && c.b == b)) {
            const uint32_t before = c.value;
            c = {a, b, value};
            return before;
        }
    }
}

}  // namespace rc
