/*
 * Converts fill methods to and from their scene names through one table, and registers the image's
 * fields for reflection.
 */
#include "platform/ui/image.h"

#include <iterator>

namespace rc {

namespace {
// Indexed by the enum's value, so the order must match FillMethod.
constexpr const char* kFillNames[] = {"None",     "Horizontal", "Vertical",
                                      "Radial90", "Radial180",  "Radial360"};
}

const char* fillMethodName(FillMethod m) {
    const auto i = static_cast<size_t>(m);
    return i < std::size(kFillNames) ? kFillNames[i] : "?";
}

bool FieldTraits<FillMethod>::from(const Value& v, FillMethod& out, std::string& error) {
    const auto* s = v.as<std::string>();
    // A value that is not a string fails with error left as it was; only an unknown name fills it
    // in. Neither case touches out.
    if (!s) return false;
    for (size_t i = 0; i < std::size(kFillNames); ++i) {
        if (*s == kFillNames[i]) {
            out = static_cast<FillMethod>(i);
            return true;
        }
    }
    // The names are spelled out again here, so a new method must be added to this text too.
    error = "unknown fill method \"" + *s +
            "\" (expected one of None, Horizontal, Vertical, Radial90, Radial180, Radial360)";
    return false;
}

void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("raycastTarget", &Image::raycastTarget);
}

}  // namespace rc
