#pragma once
// Numbers from YAML scalars, read exactly as YAML::convert<int/float> reads them but
// without its std::stringstream for the plain decimal forms nearly every scene number is
// written in. Anything else (".inf", "+1", "0x1F", "010", bad text, out of range) goes
// through YAML::convert itself, so what is accepted, rejected and produced stays the same.

#include <string_view>

namespace YAML {
class Node;
}

namespace rc {

/// A scalar node as a float; false when it is not one (the node is not a scalar, or its
/// text is not a number YAML::convert<float> reads).
bool scalarToFloat(const YAML::Node& node, float& out);

/// A scalar node as an int, with the same rules as YAML::convert<int>.
bool scalarToInt(const YAML::Node& node, int& out);

/// The stringstream-free part alone: true (and `out` set) only for plain decimal text,
/// "-12.5e3" and the like, that YAML::convert reads to the same value; false means "ask
/// YAML::convert", not "not a number".
bool plainDecimalToFloat(std::string_view text, float& out);
bool plainDecimalToInt(std::string_view text, int& out);

}  // namespace rc
