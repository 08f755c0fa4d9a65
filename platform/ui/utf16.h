#pragma once
// UTF-8 <-> UTF-16 helpers. Texts are UTF-8; the game's objective typing walks a message
// one 16-bit unit at a time, as the engines its scripts were written for store strings.

#include <string>
#include <string_view>

namespace rc {

/// The UTF-16 units of a UTF-8 string; each malformed byte becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
/// Appends one code point (0..0x10FFFF, surrogates excluded) as UTF-8; others give U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

inline bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace rc
