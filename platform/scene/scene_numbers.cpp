#include "platform/scene/scene_numbers.h"

#include <yaml-cpp/yaml.h>

#include <charconv>

namespace rc {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

bool plainDecimalToFloat(std::string_view text, float& out) {
    // Only sign, digits, point and exponent: from_chars would also take "inf" and "nan",
    // which YAML spells ".inf" and ".nan" and reads otherwise.
    for (char c : text)
        if (!isDigit(c) && c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') return false;
    float v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (ec != std::errc() || ptr != end) return false;
    out = v;
    return true;
}

bool plainDecimalToInt(std::string_view text, int& out) {
    // YAML::convert<int> takes a leading 0 as octal and "0x" as hex: leave those to it.
    std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
    if (digits.empty() || (digits[0] == '0' && digits.size() > 1)) return false;
    for (char c : digits)
        if (!isDigit(c)) return false;
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end) return false;
    out = v;
    return true;
}

bool scalarToFloat(const YAML::Node& node, float& out) {
    if (!node.IsScalar()) return false;
    if (plainDecimalToFloat(node.Scalar(), out)) return true;
    return YAML::convert<float>::decode(node, out);
}

bool scalarToInt(const YAML::Node& node, int& out) {
    if (!node.IsScalar()) return false;
    if (plainDecimalToInt(node.Scalar(), out)) return true;
    return YAML::convert<int>::decode(node, out);
}

}  // namespace rc
