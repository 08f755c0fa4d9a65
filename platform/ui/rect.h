#pragma once
// An axis-aligned rectangle in screen pixels: origin at the top-left corner, y down, as the
// window and pointer input give them.

#include "platform/core/math.h"

namespace rc {

struct Rect {
    Vec2 min{0, 0};  ///< top-left corner, pixels
    Vec2 max{0, 0};  ///< bottom-right corner, pixels

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    /// No area: a widget laid out like this is neither drawn nor hit.
    bool empty() const { return !(max.x > min.x && max.y > min.y); }
    /// Half-open [min, max): two widgets sharing an edge never both claim a point on it,
    /// and an empty rectangle contains nothing.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace rc
