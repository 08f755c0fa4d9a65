/*
 * Checks how command line arguments become options: which mode they choose, which values they set
 * and what the error says when they are wrong. parseOptions hands back the options and an error
 * text together, and an empty error means the arguments were accepted. The tests for good input
 * therefore assert the empty error before they read a value, and the test for bad input looks at
 * the error alone.
 */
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
    // The starred members may hold no value, so they are read after the assert on the error has
    // passed.
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(*r.options.savePath, "/tmp/s.db");
    EXPECT_EQ(*r.options.frames, 10);
}

TEST(Options, WindowSizeAndScreenshotKeepTheWindowMode) {
    auto r = parseOptions(
        {"--width", "800", "--height", "600", "--screenshot", "out.png", "--frames", "30"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.mode, Options::Mode::Window);
    EXPECT_EQ(r.options.width, 800);
    EXPECT_EQ(r.options.height, 600);
    EXPECT_EQ(*r.options.screenshot, "out.png");
    EXPECT_EQ(*r.options.frames, 30);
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
    // Flags that clash are tried in both orders, so the check cannot depend on which comes first.
    // A number has to be used up whole, so 3x is refused, and -1 after --level is read as a value
    // out of range, not as another flag. After --screenshot, --frames is not taken for a file
    // name.
    const Case cases[] = {
        {{"--level"}, "--level"},
        {{"--level", "x"}, "--level"},
        {{"--level", "25"}, "0 to 24"},
        {{"--level", "-1"}, "0 to 24"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "3x"}, "--frames"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "finite number of seconds"},
        {{"--headless", "--screenshot", "x.png"}, "does not go with --headless"},
        {{"--screenshot", "x.png", "--headless"}, "does not go with --headless"},
        {{"autopilot", "--level", "3", "--screenshot", "x"}, "add --window"},
        {{"--save"}, "--save"},
        {{"--bogus"}, "'--bogus'"},
        {{"scenario"}, "scenario"},
        {{"--width"}, "--width"},
        {{"--width", "0"}, "64 to 16384"},
        {{"--height", "12.5"}, "--height"},
        {{"--height", "99999"}, "64 to 16384"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot", "--frames"}, "PNG file path"},
    };
    for (const Case& c : cases) {
        auto r = parseOptions(c.args);
        // Looks for a fragment, so the rest of the message can be reworded without touching the
        // table.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "args[0]=" << c.args[0] << " error='" << r.error << "'";
    }
}

}  // namespace
