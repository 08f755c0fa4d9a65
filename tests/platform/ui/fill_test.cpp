// Fill amounts and scrollbar values: 0..1 clamps done in plain 32-bit float.

#include <cmath>
#include <limits>

#include "platform/ui/scrollbar.h"
#include "tests/platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

// One row of the volume test: `presses` steps of `step` are applied from `start`. The result is
// compared without tolerance, so arithmetic in double, or a different order of adding and
// clamping, can show up as a failure.
struct StepCase {
    const char* name;
    float start;
    float step;
    int presses;
    float expected;  // exact
};

// The volume buttons: step only while the bar is not already at the end, as the game does.
float press(Image& bar, float step, int presses) {
    for (int i = 0; i < presses; ++i) {
        // The sign of `step` picks the branch and the guard reads the current fill, so a press at
        // the end makes no call. From 1, the fifth press down leaves 2^-25, which is still above
        // 0; the sixth therefore goes through, turns negative and is clamped to 0.
        if (step < 0 && bar.fillAmount() > 0) bar.setFillAmount(bar.fillAmount() + step);
        if (step > 0 && bar.fillAmount() < 1) bar.setFillAmount(bar.fillAmount() + step);
    }
    return bar.fillAmount();
}

TEST(UiFill, VolumeStepsAreThirtyTwoBitFloat) {
    const StepCase cases[] = {
        {"four down from full", 1, -0.2f, 4, 0x1.99999ep-3f},
        {"five down leave a remainder", 1, -0.2f, 5, 0x1p-25f},  // about 3e-8, not 0
        {"a sixth down reaches 0", 1, -0.2f, 6, 0},
        {"a seventh changes nothing", 1, -0.2f, 7, 0},
        {"five up from empty reach 1 exactly", 0, 0.2f, 5, 1},
        {"a sixth up stays at 1", 0, 0.2f, 6, 1},
        {"up from the remainder", 0x1p-25f, 0.2f, 1, 0x1p-25f + 0.2f},
    };
    Engine engine;
    Image& bar = engine.createObject("Bar").addComponent<Image>();
    for (const auto& c : cases) {
        // All rows share one bar, so each must write its start first. In the last row 2^-25 is two
        // float steps at the size of 0.2f, so the sum differs from plain 0.2f and the remainder is
        // not lost.
        bar.setFillAmount(c.start);
        EXPECT_EQ(press(bar, c.step, c.presses), c.expected) << c.name;
    }
}

TEST(UiFill, EveryWayInClamps) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {1.5f, 1},          {-0.1f, 0}, {inf, 1},
                 {-inf, 0},      {std::nanf(""), 0}, {0, 0},     {1, 1}};
    Engine engine;
    Object& o = engine.createObject("Bar");
    Image& image = o.addComponent<Image>();
    Scrollbar& bar = o.addComponent<Scrollbar>();
    const FieldInfo* fill = Image::type().field("fillAmount");
    ASSERT_NE(fill, nullptr);
    // NaN compares false with everything, so a clamp built from comparisons must be arranged to
    // send it to 0 rather than let it through.
    for (const auto& c : cases) {
        image.setFillAmount(c.in);
        EXPECT_EQ(image.fillAmount(), c.out) << "setFillAmount(" << c.in << ")";
        // Moves the image off the expected value; otherwise a field write that did nothing would
        // still pass on the result of the setter above.
        image.setFillAmount(0.5f);
        std::string error;
        ASSERT_TRUE(fill->set(image, Value(c.in), error)) << error;
        EXPECT_EQ(image.fillAmount(), c.out) << "scene fillAmount " << c.in;
        bar.setValue(c.in);
        EXPECT_EQ(bar.value(), c.out) << "scrollbar value " << c.in;
        bar.setSize(c.in);
        EXPECT_EQ(bar.size(), c.out) << "scrollbar size " << c.in;
    }
    std::string error;
    EXPECT_FALSE(fill->set(image, Value("full"), error)) << "a string is not a fill amount";
}

TEST_F(UiScene, ScrollbarReportsOnlyRealChangesAndPassesTheValue) {
    Scrollbar& bar = engine.createObject("List").addComponent<Scrollbar>();
    bar.onValueChanged.push_back(wire(*probe, "SetVolume"));          // gets the value
    bar.onValueChanged.push_back(wire(*probe, "SetVolume", {0.5f}));  // keeps its argument
    // Each report runs both listeners in the order they were added: 0.3 records 0.3 and 0.5, then
    // 7 records 1 and 0.5.
    bar.setValue(0.3f);
    bar.setValue(0.3f);  // unchanged: no report
    bar.setValue(7);     // clamps to 1
    bar.setValue(1);     // unchanged after the clamp
    EXPECT_EQ(probe->volumes, (std::vector<float>{0.3f, 0.5f, 1, 0.5f}));
}

TEST(UiFill, ScrollbarHandleFollowsValueAndDirection) {
    Engine engine;
    Scrollbar& bar = engine.createObject("List").addComponent<Scrollbar>();
    const Rect track{{0, 0}, {100, 200}};
    // The handle takes a quarter of the track along its axis and the value moves it over the rest.
    // On the 100 wide track it is 25 wide with 75 to travel, so value 0.5 starts it at 37.5.
    // Direction 2 starts at the bottom, because y grows downwards here.
    bar.setSize(0.25f);
    const struct {
        int direction;
        float value;
        Rect handle;
    } cases[] = {
        {0, 0, {{0, 0}, {25, 200}}},           {0, 1, {{75, 0}, {100, 200}}},
        {1, 0, {{75, 0}, {100, 200}}},         {2, 0, {{0, 150}, {100, 200}}},
        {2, 1, {{0, 0}, {100, 50}}},           {3, 0, {{0, 0}, {100, 50}}},
        {9, 0.5f, {{37.5f, 0}, {62.5f, 200}}},  // unknown direction reads as left to right
    };
    for (const auto& c : cases) {
        bar.direction = c.direction;
        bar.setValue(c.value);
        EXPECT_EQ(bar.handleRect(track), c.handle) << "direction " << c.direction;
    }
}

}  // namespace
}  // namespace rc::test
