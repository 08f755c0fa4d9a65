// The first-play driving tutorial on the vehicle control canvas: the chain of level index 0
// on a fresh save, its saved steps, and what later plays and other levels see.

#include <filesystem>
#include <memory>

#include "game/state/general.h"
#include "game/tutorials/breaktut.h"
#include "game/tutorials/gastut.h"
#include "game/tutorials/gernelbtntut.h"
#include "game/tutorials/lefttut.h"
#include "game/tutorials/righttut.h"
#include "game/tutorials/tutorial.h"
#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "tests/game/game_fixture.h"

namespace {

// The driving buttons as the control canvas has them: each carries its image, its
// highlight (an animation controller) and its tutorial script, bound to the press.
const char* kCanvas = R"(
objects:
  - name: Drv
    components: [{type: Canvas}]
    children:
      - name: Gas
        components:
          - {type: Image, color: [0.5, 0.5, 0.5, 1]}
          - {type: Animator}
          - {type: gastut, hndimg: /Drv/GasHand, textimg: /Drv/GasText, NEXTIMG: /Drv/Brake,
             nextindicator: /Drv/BrakePointer, NEXTIMG2: /Drv/Left, NEXTIMG3: /Drv/Right,
             nextindicator2: /Drv/SteerPointer}
          - {type: Button, onPress: [{target: /Drv/Gas, method: firstpress}]}
      - name: Brake
        components:
          - {type: Image, color: [0.5, 0.5, 0.5, 1]}
          - {type: Animator, enabled: false}
          - {type: breaktut, hndimg: /Drv/BrakeHand, textimg: /Drv/BrakeText, mission: /Mission}
          - {type: Button, onPress: [{target: /Drv/Brake, method: firstpress}]}
      - name: Left
        components:
          - {type: Image, color: [0.5, 0.5, 0.5, 1]}
          - {type: Animator}
          - {type: lefttut, btn: [0.2, 0.4, 0.6, 1], hndimg: /Drv/LeftHand, textimg: /Drv/LeftText,
             NEXTIMG: /Drv/Right, nextindicator: /Drv/RightPointer}
          - {type: Button, onPress: [{target: /Drv/Left, method: firstpress}]}
      - name: Right
        components:
          - {type: Image, color: [0.5, 0.5, 0.5, 1]}
          - {type: Animator, enabled: false}
          - {type: righttut, btn: [0.6, 0.4, 0.2, 1], hndimg: /Drv/RightHand,
             textimg: /Drv/RightText, mission: /SteerMission}
          - {type: Button, onPress: [{target: /Drv/Right, method: firstpress}]}
      - name: Horn
        components:
          - {type: Image}
          - {type: gernelbtntut, hndimg: /Drv/HornHand, textimg: /Drv/HornText}
          - {type: Button, onPress: [{target: /Drv/Horn, method: firstpress}]}
      - {name: GasHand, active: false}
      - {name: GasText}
      - {name: BrakeHand}
      - {name: BrakeText}
      - {name: BrakePointer, active: false}
      - {name: SteerPointer, active: false}
      - {name: LeftHand}
      - {name: LeftText}
      - {name: RightHand}
      - {name: RightText}
      - {name: RightPointer, active: false}
      - {name: HornHand}
      - {name: HornText, active: false}
  - name: Tutorial
    components: [{type: tutorial, raceimage: /Drv/Gas, breakimg: /Drv/Brake, left: /Drv/Left,
                  right: /Drv/Right}]
  - {name: Mission, active: false}
  - {name: SteerMission, active: false}
)";

// Colours the buttons end with once their lessons are done. The scene starts the driving buttons
// at grey 0.5; the accelerator and brake turn white, while each steering button takes the btn
// colour of its own script. The last two constants must therefore match the btn values in the
// scene.
const rc::Color kWhite{1, 1, 1, 1};
const rc::Color kLeftColour{0.2f, 0.4f, 0.6f, 1};
const rc::Color kRightColour{0.6f, 0.4f, 0.2f, 1};
// One saved key per lesson step. A finished step holds 1, except gas2, which finishes at 2.
const char* kKeys[] = {"gas", "break", "gas2", "left", "right", "btn"};

// Loads the canvas for a chosen level and reads back what a press changed: saved keys, images,
// highlights and colours.
class TutorialChain : public GameFixture {
protected:
    // The level index and the hint display are in place before the canvas loads, so the scripts
    // find them from their first frame. The single frame afterwards lets the scripts put up the
    // starting state that the tests check.
    void build(int level) {
        playLevel(level);
        addHints();
        load(kCanvas);
        frames(1);
    }
    // No frame runs between press and release, so a check right after this call sees only what the
    // press handler did. Anything done by a script's update needs a frames(1) first.
    void press(const std::string& button) {
        get<rc::Button>("/Drv/" + button).press();
        get<rc::Button>("/Drv/" + button).release();
    }
    int key(const char* name) { return store().getInt(name); }
    bool pulsing(const std::string& button) {
        return get<rc::Animator>("/Drv/" + button).enabled();
    }
    // Visibility here means the button's image, not its object. A button that is not shown can
    // still be pressed, and the test that starts with the brake depends on that.
    bool shown(const std::string& button) { return imageOn("/Drv/" + button); }
    rc::Color colour(const std::string& button) { return get<rc::Image>("/Drv/" + button).color; }
};

// Follows the five steps in their intended order. Each press is checked at three moments: at once
// for the key, hint and next button, one frame later for the colour, and about three seconds later
// for the text going away.
TEST_F(TutorialChain, FreshSaveTeachesAcceleratorBrakeAcceleratorLeftRight) {
    build(0);
    // Only the accelerator shows, with its hand and its highlight.
    EXPECT_TRUE(shown("Gas"));
    EXPECT_FALSE(shown("Brake"));
    EXPECT_FALSE(shown("Left"));
    EXPECT_FALSE(shown("Right"));
    EXPECT_TRUE(active("/Drv/GasHand"));
    EXPECT_TRUE(pulsing("Gas"));

    // 1. Accelerator.
    press("Gas");
    EXPECT_EQ(hint(), "Good job drive now press break ");
    EXPECT_EQ(key("gas"), 1);
    EXPECT_FALSE(pulsing("Gas"));
    EXPECT_FALSE(active("/Drv/GasHand"));
    EXPECT_TRUE(shown("Brake"));
    EXPECT_TRUE(pulsing("Brake"));
    EXPECT_TRUE(active("/Drv/BrakePointer"));
    // The second stage must not start yet. It needs the brake step to be saved, and at this point
    // the break key is still 0.
    EXPECT_EQ(key("gas2"), 0);
    frames(1);
    EXPECT_EQ(colour("Gas"), kWhite);
    // Brackets the three-second wait: the text is still up just after 2.9 s and gone after another
    // 0.2 s.
    advance(2.9);
    EXPECT_TRUE(active("/Drv/GasText"));
    advance(0.2);
    EXPECT_FALSE(active("/Drv/GasText"));

    // 2. Brake.
    press("Brake");
    EXPECT_EQ(hint(), "Very Nice drive move forward toward location shown on map");
    EXPECT_EQ(key("break"), 1);
    EXPECT_TRUE(active("/Mission"));
    EXPECT_FALSE(active("/Drv/BrakeHand"));
    EXPECT_FALSE(pulsing("Brake"));
    frames(1);
    EXPECT_EQ(colour("Brake"), kWhite);
    advance(3.1);
    EXPECT_FALSE(active("/Drv/BrakeText"));

    // 3. Accelerator again: the steering buttons appear; "gas2" goes 1, then 2.
    press("Gas");
    EXPECT_EQ(key("gas2"), 1);
    EXPECT_TRUE(shown("Left"));
    EXPECT_TRUE(shown("Right"));
    EXPECT_TRUE(active("/Drv/SteerPointer"));
    // The press itself only writes 1. The next frame turns that into 2 and sets GAS2, which is why
    // the key is read on both sides of this frame.
    frames(1);
    EXPECT_EQ(key("gas2"), 2);
    EXPECT_TRUE(get<game::gastut>("/Drv/Gas").GAS2);

    // 4. Steer left.
    press("Left");
    EXPECT_EQ(hint(), "Good job drive now press right btn ");
    EXPECT_EQ(key("left"), 1);
    EXPECT_FALSE(pulsing("Left"));
    EXPECT_FALSE(active("/Drv/LeftHand"));
    EXPECT_TRUE(pulsing("Right"));
    EXPECT_TRUE(active("/Drv/RightPointer"));
    frames(1);
    // Unlike the two pedals, a steering button goes back to its own btn colour and not to white.
    EXPECT_EQ(colour("Left"), kLeftColour);
    advance(3.1);
    EXPECT_FALSE(active("/Drv/LeftText"));

    // 5. Steer right.
    press("Right");
    EXPECT_EQ(key("right"), 1);
    EXPECT_TRUE(active("/SteerMission"));
    EXPECT_FALSE(pulsing("Right"));
    EXPECT_FALSE(active("/Drv/RightHand"));
    frames(1);
    EXPECT_EQ(colour("Right"), kRightColour);
    advance(3.1);
    EXPECT_FALSE(active("/Drv/RightText"));

    // The steering lessons leave the earlier keys alone, and gas2 stays at 2 however many frames
    // have passed since.
    EXPECT_EQ(key("gas"), 1);
    EXPECT_EQ(key("break"), 1);
    EXPECT_EQ(key("gas2"), 2);
}

// The brake script does not look at the accelerator's key. Once break is 1, a single accelerator
// press meets the conditions of both its stages: gas and gas2 each go from 0 to 1 in that press,
// and the following frame takes gas2 to 2.
TEST_F(TutorialChain, BrakeIsTaughtWhateverTheAcceleratorStep) {
    build(0);
    press("Brake");
    EXPECT_EQ(key("break"), 1);
    EXPECT_EQ(key("gas"), 0);
    // The next accelerator press runs its first step and its second stage together.
    press("Gas");
    EXPECT_EQ(key("gas"), 1);
    EXPECT_EQ(key("gas2"), 1);
    EXPECT_TRUE(shown("Brake"));
    EXPECT_TRUE(shown("Left"));
    frames(1);
    EXPECT_EQ(key("gas2"), 2);
}

// The first press does the first lesson, and the two after it find the brake step still unsaved.
// The two frames after each press give gas2 time to move if a press had wrongly started it.
TEST_F(TutorialChain, SecondStageWaitsForTheBrake) {
    build(0);
    for (int i = 0; i < 3; ++i) {
        press("Gas");
        frames(2);
    }
    EXPECT_EQ(key("gas2"), 0);
    EXPECT_FALSE(shown("Left"));
    EXPECT_FALSE(active("/Drv/SteerPointer"));
}

TEST_F(TutorialChain, GeneralButtonShowsItsPictureForThreeSeconds) {
    build(0);
    press("Horn");
    EXPECT_EQ(key("btn"), 1);
    EXPECT_FALSE(active("/Drv/HornHand"));
    EXPECT_TRUE(active("/Drv/HornText"));
    // Five seconds is longer than the whole wait, so a timer that ignored the pause would have
    // hidden the picture by now. After the pause ends, 3.1 s is enough to finish it.
    pause(true);
    advance(5);
    EXPECT_TRUE(active("/Drv/HornText")) << "a pause holds the wait";
    pause(false);
    advance(3.1);
    EXPECT_FALSE(active("/Drv/HornText"));
    press("Horn");
    EXPECT_FALSE(active("/Drv/HornText")) << "taught once";
}

// Outside level index 0 the presses save nothing, so the accelerator's hand and highlight, which
// its first lesson would clear, stay on after all six presses.
TEST_F(TutorialChain, NothingIsTaughtOutsideLevelZero) {
    for (int level : {1, 5, 24}) {
        SCOPED_TRACE(level);
        // Every build loads objects under the same paths, so the old scene has to go first or a
        // lookup could find a button of the previous level.
        engine().clearScene();
        build(level);
        EXPECT_TRUE(active("/Drv/GasHand")) << "the accelerator is highlighted in every level";
        EXPECT_TRUE(pulsing("Gas"));
        // This is the sequence that fills all six keys at level index 0, so keys left at 0 here
        // come from the level and not from an incomplete chain.
        for (const char* button : {"Gas", "Brake", "Gas", "Left", "Right", "Horn"}) press(button);
        frames(2);
        for (const char* k : kKeys) EXPECT_EQ(key(k), 0) << k;
        EXPECT_FALSE(active("/Mission"));
        EXPECT_TRUE(active("/Drv/GasHand"));
    }
}

// ---- Remembered across runs of the game. ----

TEST(TutorialAcrossRuns, EveryStepIsRememberedAfterARestart) {
    // The process id in the name keeps test processes that run at the same time from sharing a
    // save file.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("roadcrew-tutorial-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string save = (dir / "save.db").string();

    {
        // The inner scope matters: this world is destroyed before the second one opens the same
        // file, so the second can only know what was saved.
        GameWorld first(save);  // one run of the game over the save file
        game::General::CurrentLevel = 0;
        first.load(kCanvas);
        first.frames(1);
        for (const char* button : {"Gas", "Brake", "Gas", "Left", "Right", "Horn"}) {
            auto* b =
                first.engine().findPath(std::string("/Drv/") + button)->getComponent<rc::Button>();
            b->press();
            b->release();
            // Lets the steps that need an update finish before the next press, such as gas2 going
            // from 1 to 2.
            first.frames(1);
        }
    }  // the program ends

    GameWorld second(save);
    // Checked first because the rest of the test is about level index 0, the one level where the
    // lessons would run again if they had been forgotten.
    EXPECT_EQ(game::General::CurrentLevel, 0) << "a new run starts from a reset";
    for (const char* k : kKeys)
        EXPECT_EQ(second.store().getInt(k), k == std::string("gas2") ? 2 : 1) << k;
    second.load(kCanvas);
    second.frames(1);
    rc::Engine& e = second.engine();
    auto image = [&](const char* path) { return e.findPath(path)->getComponent<rc::Image>(); };

    // Every level now starts with the four driving buttons and no tutorial highlights.
    for (const char* button : {"/Drv/Gas", "/Drv/Brake", "/Drv/Left", "/Drv/Right"})
        EXPECT_TRUE(image(button)->enabled()) << button;
    EXPECT_FALSE(e.findPath("/Drv/GasHand")->activeSelf());
    EXPECT_FALSE(e.findPath("/Drv/Gas")->getComponent<rc::Animator>()->enabled());
    EXPECT_FALSE(e.findPath("/Drv/BrakeHand")->activeSelf())
        << "the brake hand is hidden every frame";
    // The canvas loads these images grey again, so the scripts have to restore the finished
    // colours at start, without a press.
    EXPECT_EQ(image("/Drv/Gas")->color, kWhite);
    EXPECT_EQ(image("/Drv/Left")->color, kLeftColour);

    // Presses in level index 0 change nothing.
    for (const char* button : {"Gas", "Brake", "Left", "Right", "Horn"}) {
        e.findPath(std::string("/Drv/") + button)->getComponent<rc::Button>()->press();
        second.frames(1);
    }
    // The keys were already set, so they could not reveal a repeated lesson. The objects a lesson
    // switches on are checked instead.
    EXPECT_FALSE(e.findPath("/Mission")->activeSelf());
    EXPECT_FALSE(e.findPath("/SteerMission")->activeSelf());
    EXPECT_FALSE(e.findPath("/Drv/HornText")->activeSelf());
    EXPECT_FALSE(e.findPath("/Drv/BrakePointer")->activeSelf());

    // With an error_code, remove_all reports a file error instead of throwing, so a directory that
    // cannot be removed does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
