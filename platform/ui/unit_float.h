#pragma once
// A 32-bit float held to 0..1: image fill amounts and scrollbar values. Every way in —
// code, scene files, the scenario runner — clamps, and NaN reads as 0, so a bar never
// draws outside its frame. The arithmetic is plain float: from a full bar five steps of
// -0.2f leave about 3e-8, not 0, exactly as the game's volume buttons expect.

#include <string>

#include "platform/core/reflection.h"

namespace rc {

struct UnitFloat {
    float value = 0;

    /// v held to [0, 1]; NaN gives 0.
    static float clamp(float v) { return v >= 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f); }

    UnitFloat() = default;
    UnitFloat(float v) : value(clamp(v)) {}
    operator float() const { return value; }
};

template <>
struct FieldTraits<UnitFloat> {
    static FieldType type() { return {FieldKind::Float}; }
    static Value to(UnitFloat v) { return v.value; }
    static bool from(const Value& v, UnitFloat& out, std::string&) {
        float f = 0;
        if (!v.toFloat(f)) return false;
        out = UnitFloat(f);
        return true;
    }
};

}  // namespace rc
