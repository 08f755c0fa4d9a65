// Scene numbers read without a stringstream must be exactly what YAML::convert reads:
// the same texts accepted and rejected, the same bits out.

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/scene_numbers.h"

namespace rc {
namespace {

// No expected results are stored here: each text goes through both readers as a float and as an
// int, and YAML::convert supplies the answer. A new case therefore needs only its text.
const std::vector<std::string> kTexts = {
    // plain decimals
    "0", "7", "-1", "-0", "-0.0", "12.5", ".5", "5.", "-.25", "1e3", "1E-3", "1e+3", "2.5e-2",
    "0.1", "0.30000000000000004", "3.4028235e38", "2147483647", "-2147483648", "1e-40",
    "123456789012345678901234567890",
    // spelled otherwise, out of range or not numbers
    "+1", "+.5", ".inf", "-.inf", "+.inf", ".Inf", ".NaN", ".nan", "inf", "-inf", "nan", "infinity",
    "NaN", "0x1F", "010", "-010", "00", "0b101", "1e", "e3", "1.2.3", "--1", "1-", "1 ", " 1", "",
    "-", ".", "abc", "1_000", "1,5", "3.5e38", "1e39", "-1e39", "1e-50", "2147483648",
    "-2147483649", "99999999999"};

TEST(SceneNumbers, EveryTextReadsAsYamlConvertReadsIt) {
    for (const std::string& text : kTexts) {
        const YAML::Node node(text);
        // Both start from the same value, which is compared only when the text was accepted. What
        // a reader leaves behind after refusing is not checked.
        float want = -7.0f, got = -7.0f;
        const bool yamlFloat = YAML::convert<float>::decode(node, want);
        ASSERT_EQ(scalarToFloat(node, got), yamlFloat) << "float \"" << text << "\"";
        if (yamlFloat) {
            // Comparing bits tells -0 from 0, which == treats as equal, and lets a NaN match,
            // which == never does.
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
                << "float \"" << text << "\": " << got << " vs " << want;
        }

        int wantInt = -7, gotInt = -7;
        const bool yamlInt = YAML::convert<int>::decode(node, wantInt);
        ASSERT_EQ(scalarToInt(node, gotInt), yamlInt) << "int \"" << text << "\"";
        if (yamlInt) {
            EXPECT_EQ(gotInt, wantInt) << "int \"" << text << "\"";
        }
    }
}

TEST(SceneNumbers, PlainDecimalsSkipTheStreamAndOtherSpellingsDoNot) {
    float f = 0;
    int i = 0;
    for (const char* text : {"0", "-12.5", ".5", "1e3", "1E-3", "2.5e+2", "-0"})
        EXPECT_TRUE(plainDecimalToFloat(text, f)) << text;
    // -2147483648 is the lowest 32-bit int, so the fast path has to cover the range right down to
    // its end.
    for (const char* text : {"0", "42", "-2147483648"})
        EXPECT_TRUE(plainDecimalToInt(text, i)) << text;
    // Left to YAML::convert: its own spellings, other bases, or text it may refuse.
    for (const char* text : {"inf", "nan", "infinity", ".inf", "+1", "0x1F", "1e", "1 ", "1e39"})
        EXPECT_FALSE(plainDecimalToFloat(text, f)) << text;
    // 2147483648 is one above the largest int. 1.0 and 1e3 have whole values but are not written
    // as integers, so they are declined too.
    for (const char* text : {"010", "0x1F", "+1", "1.0", "-", "2147483648", "1e3"})
        EXPECT_FALSE(plainDecimalToInt(text, i)) << text;
}

TEST(SceneNumbers, OnlyScalarsAreNumbers) {
    float f = 0;
    int i = 0;
    // A list, a map, an explicit null and an empty document, which yaml-cpp also loads as null.
    for (const char* doc : {"[1, 2]", "{a: 1}", "~", ""}) {
        const YAML::Node node = YAML::Load(doc);
        EXPECT_FALSE(scalarToFloat(node, f)) << doc;
        EXPECT_FALSE(scalarToInt(node, i)) << doc;
    }
}

}  // namespace
}  // namespace rc
