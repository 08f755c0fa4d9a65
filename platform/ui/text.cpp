/*
 * Holds a label's UTF-8 string and converts alignments to and from their scene names. The three
 * writers share pendingHigh_: appendUtf16() parks a high surrogate there, and each writer settles
 * it before adding anything, so text order is kept across mixed calls.
 */
#include "platform/ui/text.h"

#include <iterator>

#include "platform/ui/utf16.h"

namespace rc {

namespace {
// Indexed by the enum's value in both conversions, so the order must match TextAlignment.
constexpr const char* kAlignmentNames[] = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight",
};
}

const char* textAlignmentName(TextAlignment a) {
    const auto i = static_cast<size_t>(a);
    return i < std::size(kAlignmentNames) ? kAlignmentNames[i] : "?";
}

bool FieldTraits<TextAlignment>::from(const Value& v, TextAlignment& out, std::string& error) {
    const auto* s = v.as<std::string>();
    // A value that is not a string fails with `error` left untouched.
    if (!s) return false;
    for (size_t i = 0; i < std::size(kAlignmentNames); ++i) {
        if (*s == kAlignmentNames[i]) {
            out = static_cast<TextAlignment>(i);
            return true;
        }
    }
    error = "unknown text alignment \"" + *s +
            "\" (expected one of UpperLeft, UpperCenter, "
            "UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, "
            "LowerRight)";
    return false;
}

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text_)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("raycastTarget", &Text::raycastTarget);
}

void Text::setText(std::string text) {
    text_ = std::move(text);
    // Drops a waiting half, which belonged to the replaced text and must not pair with a later
    // unit.
    pendingHigh_ = 0;
}

void Text::append(std::string_view utf8) {
    if (pendingHigh_) appendUtf8(text_, 0xFFFD);
    pendingHigh_ = 0;
    text_.append(utf8);
}

void Text::appendUtf16(char16_t unit) {
    if (pendingHigh_ && isLowSurrogate(unit)) {
        // For D83D then DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        const char32_t cp =
            0x10000 + ((char32_t(pendingHigh_) - 0xD800) << 10) + (char32_t(unit) - 0xDC00);
        pendingHigh_ = 0;
        appendUtf8(text_, cp);
        return;
    }
    if (pendingHigh_) appendUtf8(text_, 0xFFFD);
    pendingHigh_ = 0;
    if (isHighSurrogate(unit)) {
        pendingHigh_ = unit;
        return;
    }
    appendUtf8(text_, unit);  // a lone low surrogate comes out as U+FFFD
}

}  // namespace rc
