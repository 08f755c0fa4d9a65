#pragma once
// A line or block of text drawn in its rectangle. Text is UTF-8.
//
// The game types objectives one UTF-16 unit at a time; appendUtf16() takes such units and
// keeps a high surrogate back until its low half arrives, so the text never holds half a
// character (a surrogate that stays unpaired shows as U+FFFD).

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace rc {

/// Where the text sits in its rectangle. Scene files name it: "UpperLeft" … "LowerRight".
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// "MiddleCenter" and so on.
const char* textAlignmentName(TextAlignment a);

class Text : public Behaviour<Text> {
public:
    static constexpr const char* kTypeName = "Text";
    static void describe(TypeBuilder<Text>& t);

    int fontSize = 14;  ///< reference pixels
    Color color{0.2f, 0.2f, 0.2f, 1};
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Takes pointer hits (a label then acts for the button it sits on, or blocks what is
    /// below). Off by default so hint texts never cover the controls.
    bool raycastTarget = false;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    /// Appends one UTF-16 unit, as the objective typing does.
    void appendUtf16(char16_t unit);
    /// Appends UTF-8 text.
    void append(std::string_view utf8);

private:
    std::string text_;
    char16_t pendingHigh_ = 0;  // a high surrogate waiting for its low half
};

template <>
struct FieldTraits<TextAlignment> {
    static FieldType type() { return {FieldKind::String}; }
    static Value to(TextAlignment a) { return std::string(textAlignmentName(a)); }
    static bool from(const Value& v, TextAlignment& out, std::string& error);
};

}  // namespace rc
