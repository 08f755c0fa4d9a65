#pragma once
// Which collision layers pair with which: a symmetric 32 x 32 table, everything on at start.

#include <array>
#include <cstdint>

namespace rc {

class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    LayerMatrix() { rows_.fill(~uint32_t{0}); }

    /// Lets layers `a` and `b` pair or not (both ways). Layers outside 0..31 are ignored.
    void set(int a, int b, bool collide) {
        if (!valid(a) || !valid(b)) return;
        setBit(a, b, collide);
        setBit(b, a, collide);
        ++version_;
    }
    /// Grows with every set(): what was filtered through the table holds while it stays.
    uint64_t version() const { return version_; }
    /// True if colliders on `a` and `b` may pair; layers outside 0..31 pair with everything.
    bool collides(int a, int b) const {
        if (!valid(a) || !valid(b)) return true;
        return (rows_[static_cast<size_t>(a)] >> b) & 1u;
    }

private:
    static bool valid(int l) { return l >= 0 && l < kLayers; }
    void setBit(int row, int col, bool on) {
        uint32_t& r = rows_[static_cast<size_t>(row)];
        r = on ? (r | (uint32_t{1} << col)) : (r & ~(uint32_t{1} << col));
    }
    std::array<uint32_t, kLayers> rows_;
    uint64_t version_ = 0;
};

}  // namespace rc
