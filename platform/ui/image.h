#pragma once
// A picture drawn in its rectangle, tinted, optionally only partly filled (progress bars,
// volume bars, the loading bar). Enabling the component is what shows it.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/ui/unit_float.h"

namespace rc {

/// How a partial fill is cut. Scene files name it: "None", "Horizontal", "Vertical",
/// "Radial90", "Radial180", "Radial360".
enum class FillMethod { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

const char* fillMethodName(FillMethod m);

class Image : public Behaviour<Image> {
public:
    static constexpr const char* kTypeName = "Image";
    static void describe(TypeBuilder<Image>& t);

    Color color;         ///< tint, multiplied with the picture
    std::string sprite;  ///< picture name; empty draws a plain rectangle
    FillMethod fillMethod = FillMethod::None;
    /// Where the fill starts: 0 = left / bottom (or the first corner, radial), counting on
    /// anticlockwise round the rect as engines of this kind do.
    int fillOrigin = 0;
    bool fillClockwise = true;  ///< radial fills only
    /// Takes pointer hits: gives the click to the button it belongs to, else blocks what
    /// lies below.
    bool raycastTarget = true;

    /// 0..1, how much of the picture shows (with a fill method other than None).
    float fillAmount() const { return fillAmount_; }
    /// Clamps to 0..1 in plain 32-bit float; NaN gives 0.
    void setFillAmount(float amount) { fillAmount_ = UnitFloat(amount); }

private:
    UnitFloat fillAmount_{1.0f};
};

template <>
struct FieldTraits<FillMethod> {
    static FieldType type() { return {FieldKind::String}; }
    static Value to(FillMethod m) { return std::string(fillMethodName(m)); }
    static bool from(const Value& v, FillMethod& out, std::string& error);
};

}  // namespace rc
