#include "app/options.h"

#include <gtest/gtest.h>

namespace {

using app::Options;
using app::parseOptions;

TEST(Options, UnderstandsTheDocumentedFlags) {
    auto r = parseOptions({"--headless", "--level", "5", "--seconds", "2.5", "--save", "/tmp/s.db",
                           "--frames", "10"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.mode, Options::Mode::Headless);
    EXPECT_EQ(r.options.level, 5);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(*r.options.savePath, "/tmp/s.db");
    EXPECT_EQ(*r.options.frames, 10);
}

TEST(Options, ScenarioTakesItsFiles) {
    auto r = parseOptions({"scenario", "a.scn", "b.scn"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.mode, Options::Mode::Scenario);
    EXPECT_EQ(r.options.files, (std::vector<std::string>{"a.scn", "b.scn"}));
}

TEST(Options, WrongArgumentsNameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--level"}, "--level"},
        {{"--level", "x"}, "--level"},
        {{"--level", "25"}, "0 to 24"},
        {{"--level", "-1"}, "0 to 24"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "3x"}, "--frames"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--save"}, "--save"},
        {{"--bogus"}, "'--bogus'"},
        {{"scenario"}, "scenario"},
    };
    for (const Case& c : cases) {
        auto r = parseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "args[0]=" << c.args[0] << " error='" << r.error << "'";
    }
}

}  // namespace
