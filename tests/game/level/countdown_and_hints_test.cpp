// The countdown's display and its failure, the hint panel's overlapping closes, and the
// loading bar's per-frame fill.
#include <gtest/gtest.h>

#include <limits>

#include "game/common/runtimeinstruction.h"
#include "game/common/scene_loader.h"
#include "game/level/timer.h"
#include "game/level/ui_script.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/game_fixture.h"

namespace {

struct FormatCase {
    float seconds;
    const char* shown;
};

TEST(CountdownFormat, MinutesAndTruncatedSeconds) {
    const FormatCase cases[] = {
        {90.5f, "01 : 30"},
        {9.99f, "00 : 09"},
        {0.4f, "00 : 00"},
        {-1.3f, "00 : -01"},
        {10.0f, "00 : 10"},
        {600.0f, "10 : 00"},
        {59.999f, "00 : 59"},
        {-61.0f, "-01 : -01"},
        {6000.0f, "100 : 00"},
        // Beyond any mission: held to 1e9 seconds; no number shows as zero.
        {1e30f, "16666666 : 40"},
        {-1e30f, "-16666666 : -40"},
        {std::numeric_limits<float>::infinity(), "16666666 : 40"},
        {std::numeric_limits<float>::quiet_NaN(), "00 : 00"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(game::timer::format(c.seconds), c.shown) << c.seconds;
}

class CountdownTest : public GameFixture {
protected:
    void SetUp() override {
        load(R"(
objects:
  - name: Controller
    components:
      - type: UIScript
        btn_pause: /X
        objective: /X
        dia_pause: /X
        dia_success: /X
        dia_failed: /X
        dia_settings: /X
        btn_okay: /X
        LevelsParent: /X
        rateUsPopup: /X
        rateGroup: /X
        stars: []
        emojis: []
        objText: /Label
        scoreText: /Label
        rateUsResponse: /Label
        ThirdPerson: /X
        TPSCAM: /X
        drvcanvas: /X
        tpscanvas: /X
        POS: []
        objTextArray: []
        scoreArray: []
        loadingScreenBG: /X
        loadingBar: /Bar
  - name: X
  - name: Label
    components: [{type: Text}]
  - name: Bar
    components: [{type: Image}]
  - name: Clock
    components: [{type: Text}]
  - name: Timer
    components: [{type: timer, counter: 0.2, countdown: /Clock}]
)");
        frames(1);
    }
    game::UIScript& controller() { return get<game::UIScript>("/Controller"); }
};

TEST_F(CountdownTest, WaitsForOkThenShowsTheOvershootAndFails) {
    EXPECT_EQ(get<rc::Text>("/Clock").text(), "00 : 00");
    frames(30);
    EXPECT_FLOAT_EQ(get<game::timer>("/Timer").counter, 0.2f);  // objective still open

    controller().TIMER = true;
    // One long frame carries 0.2 to about -1.3 (a frame's real time is capped at 0.333 s).
    engine().time().setTimeScale(4.5f);
    session().frame(1.0 / 3.0);
    const float left = get<game::timer>("/Timer").counter;
    EXPECT_NEAR(left, -1.3f, 0.01f);
    EXPECT_EQ(get<rc::Text>("/Clock").text(), "00 : -01");  // not clamped at zero
    EXPECT_FALSE(controller().TIMER);  // the failure cleared it and the countdown stops
    frames(10);
    EXPECT_FLOAT_EQ(get<game::timer>("/Timer").counter, left);
}

// The clock follows the counter second by second, and a label written over in between is
// set back on the next frame, as the countdown writes it every frame.
TEST_F(CountdownTest, TheClockFollowsEverySecondAndIsWrittenEachFrame) {
    game::timer& countdown = get<game::timer>("/Timer");
    rc::Text& clock = get<rc::Text>("/Clock");
    countdown.counter = 61.1f;
    controller().TIMER = true;
    frames(1);
    EXPECT_EQ(clock.text(), "01 : 01");
    frames(12);
    EXPECT_EQ(clock.text(), "01 : 00");
    clock.setText("written over");
    frames(1);
    EXPECT_EQ(clock.text(), "01 : 00");
    countdown.counter = 5;  // set by a script: shown on the next frame
    frames(1);
    EXPECT_EQ(clock.text(), "00 : 04");
}

class HintTest : public GameFixture {};

TEST_F(HintTest, FirstCloseHidesTheSecondHint) {
    load(R"(
objects:
  - name: Hint
    components:
      - {type: Image, enabled: false}
      - {type: runtimeinstruction}
    children:
      - name: Line
        active: false
        components: [{type: Text}]
)");
    frames(1);
    auto* hints = game::runtimeinstruction::instance.get();
    ASSERT_NE(hints, nullptr);
    hints->showins("first", 5);
    EXPECT_EQ(get<rc::Text>("/Hint/Line").text(), "first");
    EXPECT_TRUE(get<rc::Image>("/Hint").enabled());
    EXPECT_TRUE(at("/Hint/Line").activeSelf());

    advance(3);
    hints->showins("second", 5);
    EXPECT_EQ(get<rc::Text>("/Hint/Line").text(), "second");
    advance(1.9);
    EXPECT_TRUE(at("/Hint/Line").activeSelf());
    advance(0.2);  // 5 s after the first hint: its routine closes the panel
    EXPECT_FALSE(at("/Hint/Line").activeSelf());
    EXPECT_FALSE(get<rc::Image>("/Hint").enabled());
    EXPECT_EQ(get<rc::Text>("/Hint/Line").text(), "second");
}

TEST(LoaderFrame, AddsProgressEachFrameAndAllowsAtNinety) {
    struct Step {
        float progress;
        float fill;
        bool allow;
    };
    // Progress standing at 0.3 fills the bar on the fourth frame.
    const Step steps[] = {{0.3f, 0.3f, false},
                          {0.3f, 0.6f, false},
                          {0.3f, 0.9f, false},
                          {0.3f, 1.0f, false},
                          {0.9f, 1.0f, true}};
    rc::Image bar;
    bar.setFillAmount(0);
    for (const Step& s : steps) {
        EXPECT_EQ(game::LoaderFrame(s.progress, &bar), s.allow);
        EXPECT_NEAR(bar.fillAmount(), s.fill, 1e-6f);
    }
    EXPECT_FALSE(game::LoaderFrame(0.5f, nullptr));  // no bar: the load still runs
    EXPECT_TRUE(game::LoaderFrame(0.9f, nullptr));
}

class LoaderTest : public GameFixture {};

TEST_F(LoaderTest, LoadsTheNamedSceneBehindTheBar) {
    load(R"(
objects:
  - name: Bar
    components: [{type: Image, fillAmount: 0}]
)");
    engine().system<rc::SceneManager>().setWaitForWorker(true);
    auto& owner = get<rc::Image>("/Bar");
    owner.startRoutine(game::LoadSceneBehindBar(engine(), "Menu", owner.refAs<rc::Image>()));
    frames(1);
    EXPECT_EQ(session().sceneName(), "");  // the first frame only waits
    EXPECT_FLOAT_EQ(owner.fillAmount(), 0.0f);
    frames(5);
    EXPECT_EQ(session().sceneName(), "Menu");
}

TEST_F(LoaderTest, UnknownSceneEndsQuietly) {
    load(R"(
objects:
  - name: Bar
    components: [{type: Image, fillAmount: 0}]
)");
    auto& owner = get<rc::Image>("/Bar");
    owner.startRoutine(game::LoadSceneBehindBar(engine(), "NoSuchScene", owner.refAs<rc::Image>()));
    frames(5);
    EXPECT_EQ(session().sceneName(), "");
    EXPECT_NE(engine().findPath("/Bar"), nullptr);
}

}  // namespace
