// Mission alerts and hand-overs: the accident staging, the road-damage reveal, the wrecked
// car on the forks, the dump truck to excavator hand-over and the controls revealed on
// arrival.

#include <algorithm>
#include <string>
#include <vector>

#include "game/missions/level21triger.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/driving_controller.h"
#include "platform/services/navigation_hud.h"
#include "platform/ui/image.h"
#include "tests/game/game_fixture.h"

namespace {

// The fixture adds nothing of its own, so a test built on it loads its own scene and sets its own
// level.
class AlertTest : public GameFixture {};

// The two refused entries come first and the accepted one last, because the accepted entry hides
// the bulldozer, the controls and the entering object and removes the parking spot, leaving
// nothing to check a refusal against.
TEST_F(AlertTest, AccidentIsStagedOnlyInLevelFourByTheQuad) {
    const char* scene = R"(
objects:
  - name: Bulldozer
    components: [{type: NavigationHud}]
  - {name: Controls}
  - {name: Dim, active: false}
  - {name: ParkingSpot}
  - {name: Accident, active: false}
  - {name: Pointer}
  - {name: FirstTrigger}
  - name: Quad
    components: [{type: BoxCollider}]
  - name: Quid
    components: [{type: BoxCollider}]
  - name: Alert
    components:
      - {type: BoxCollider, isTrigger: true}
      - type: level5alert
        buldozer: /Bulldozer
        drvcanvas: /Controls
        dimingpanel: /Dim
        parkingobject: /ParkingSpot
        accidntobj: /Accident
        pointerlevel5: /Pointer
        trigr: /FirstTrigger
)";
    load(scene);
    playLevel(5);
    frames(1);
    touch("/Quad", "/Alert");
    step();
    EXPECT_TRUE(active("/Bulldozer")) << "level 5";
    playLevel(4);
    // Quad is still inside the alert from the level 5 check, so this step also shows that merely
    // staying inside when the level becomes 4 does not stage the accident.
    touch("/Quid", "/Alert");
    step();
    EXPECT_TRUE(active("/Bulldozer")) << "another name";

    // Quad has to leave for a step before it touches again, otherwise the second touch would not
    // count as a new entry.
    leave("/Quad", "/Alert");
    step();
    touch("/Quad", "/Alert");
    step();
    // Targets are compared by address, so this must be the very Pointer object of the scene. The
    // lookup works although the bulldozer is inactive by now.
    EXPECT_EQ(get<rc::NavigationHud>("/Bulldozer").latestTarget(), &at("/Pointer"));
    // The parking spot is gone from the scene altogether, whereas the objects checked below still
    // exist and are only inactive.
    EXPECT_EQ(engine().findPath("/ParkingSpot"), nullptr);
    EXPECT_TRUE(active("/Accident"));
    EXPECT_FALSE(active("/Bulldozer"));
    EXPECT_FALSE(active("/Controls"));
    EXPECT_FALSE(active("/Dim"));
    EXPECT_FALSE(active("/Quad")) << "the entering object cannot enter again";
    EXPECT_FALSE(active("/FirstTrigger"));
}

// One alert with everything it switches. CameraShow, Dim and New start hidden while Current starts
// shown, so each change the alert makes is visible as a flip from the starting state.
class MixerAlertTest : public GameFixture {
protected:
    void SetUp() override {
        addHints();
        load(R"(
objects:
  - name: Mixer
    components: [{type: DrivingController}, {type: NavigationHud}]
  - {name: Current}
  - {name: New, active: false}
  - {name: CameraShow, active: false}
  - {name: Dim, active: false}
  - {name: Damage}
  - name: Quad
    components: [{type: BoxCollider}]
  - name: Alert
    components:
      - {type: BoxCollider, isTrigger: true}
      - type: mixeralert
        mixer: /Mixer
        currentmission: /Current
        newmission: /New
        cmeraanim: /CameraShow
        dimmingpanel: /Dim
        navposition: /Damage
)");
        frames(1);
    }
    // Reads the flag on the mixer's own driving controller, which the alert clears on entry and
    // sets again when the hold ends.
    bool canControl() { return get<rc::DrivingController>("/Mixer").canControl; }
};

// The expected timeline is: on entry the screen dims, the missions swap and the mixer is held; at
// 2 s the camera show replaces the dimming; at 5 s the mixer is released and the show ends. The
// waits add up to 1.9, 2.1, 4.9 and 5.1 s, so each mark is checked just before and just after.
TEST_F(MixerAlertTest, RevealsTheDamageAndHoldsTheMixerForFiveSeconds) {
    touch("/Quad", "/Alert");
    step();
    EXPECT_TRUE(active("/Dim"));
    EXPECT_FALSE(canControl());
    EXPECT_FALSE(active("/Current"));
    EXPECT_TRUE(active("/New"));
    EXPECT_EQ(get<rc::NavigationHud>("/Mixer").latestTarget(), &at("/Damage"));
    advance(1.9);
    EXPECT_FALSE(active("/CameraShow"));
    advance(0.2);
    EXPECT_TRUE(active("/CameraShow"));
    EXPECT_FALSE(active("/Dim"));
    // With its collider disabled the alert can get no further entries, so the sequence cannot be
    // restarted while it runs or afterwards.
    EXPECT_FALSE(get<rc::BoxCollider>("/Alert").enabled()) << "the alert fires once";
    EXPECT_EQ(hintText(), "A damage to road needs to be Balanced Go and do that first");
    advance(2.8);
    EXPECT_FALSE(canControl()) << "still held just before 5 s";
    advance(0.2);
    EXPECT_TRUE(canControl());
    EXPECT_FALSE(active("/CameraShow"));
}

// The delays must run on scaled time. Five seconds at scale 0 is longer than the 2 s delay, so a
// timer that ignored the pause would already have shown the camera object.
TEST_F(MixerAlertTest, APausedMissionHoldsTheReveal) {
    touch("/Quad", "/Alert");
    step();
    engine().time().setTimeScale(0);
    advance(5.0);
    EXPECT_FALSE(active("/CameraShow"));
    // Once time runs again the wait is longer than the whole 2 s delay, so the reveal is due even
    // if none of the paused time counted.
    engine().time().setTimeScale(1);
    advance(2.1);
    EXPECT_TRUE(active("/CameraShow"));
}

// follkdetect: what an entering object does, by level index and tag.
struct ForkCase {
    int level;
    const char* tag;
    bool fork0, fork1;               // own children 0 and 1 afterwards
    // Names are given without the leading slash. Watched objects that are not listed here must
    // stay inactive.
    std::vector<std::string> shown;  // objects activated
    // Also without the slash; the test puts it in front before looking the object up.
    const char* target;              // navigation target added (nullptr: none)
    const char* hint;                // hint shown (nullptr: none)
    // Whether the object that drove in is inactive after the step. In the table it is true exactly
    // for the cases where the detector reacts.
    bool enteringHidden;
};

// These texts are compared character by character, so the double spaces, the trailing space and
// the spelling are part of the expectation and must match what the detector shows.
const char* kGarage7 = "now go to  your garrage and put the cement in mixer";
const char* kGarage13 = "now go to  your garrage ";
const char* kGarage23 = "now park  folklifter in garrage and take  deploy truck to garrage";

class ForkliftTest : public GameFixture, public ::testing::WithParamInterface<ForkCase> {};

// Each case builds its own scene by splicing its tag into the Entering object, sets the level,
// makes one entry and then compares the complete outcome, including what must not have happened.
TEST_P(ForkliftTest, EnteringObjectByLevelAndTag) {
    const ForkCase& c = GetParam();
    addHints();
    // Load0 starts active only for the "alert" tag. That way a level 7 alert can be seen taking
    // the load off the forks (true to false), while a level 13 alert, which is ignored, leaves it
    // on.
    load(std::string(R"(
objects:
  - name: Forklift
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: NavigationHud}
      - type: follkdetect
        folk: /Forklift
        detect: /Detect
        detect24: /Detect24
        car: /Car
        car24: /Car24
        parkin: /Parkin
        parkin13: /Parkin13
        parkin24: /Parkin24
    children:
      - {name: Load0, active: )") +
         (std::string(c.tag) == "alert" ? "true" : "false") + R"(}
      - {name: Load1, active: false}
  - name: Entering
    tag: )" +
         c.tag + R"(
    components: [{type: BoxCollider}]
  - {name: Detect, active: false}
  - {name: Detect24, active: false}
  - {name: Car, active: false}
  - {name: Car24, active: false}
  - {name: Parkin, active: false}
  - {name: Parkin13, active: false}
  - {name: Parkin24, active: false}
)");
    playLevel(c.level);
    frames(1);
    touch("/Entering", "/Forklift");
    step();
    EXPECT_EQ(at("/Forklift/Load0").activeSelf(), c.fork0);
    EXPECT_EQ(at("/Forklift/Load1").activeSelf(), c.fork1);
    // All seven switchable objects are checked, not just the listed ones, so a case also fails
    // when the detector opens the object of another level. The search compares text, since the
    // list holds strings.
    for (const char* o : {"Detect", "Detect24", "Car", "Car24", "Parkin", "Parkin13", "Parkin24"})
        EXPECT_EQ(active(std::string("/") + o),
                  std::find(c.shown.begin(), c.shown.end(), o) != c.shown.end())
            << o;
    // The pointer is null when no target was ever added, which is what the cases without a target
    // expect.
    rc::Object* target = get<rc::NavigationHud>("/Forklift").latestTarget();
    if (c.target)
        EXPECT_EQ(target, &at(std::string("/") + c.target));
    else
        EXPECT_EQ(target, nullptr);
    if (c.hint)
        EXPECT_EQ(hintText(), c.hint);
    else
        EXPECT_FALSE(hintShown());
    EXPECT_EQ(!active("/Entering"), c.enteringHidden);
}

// As an example, level 7 with "alert" starts with Load0 on and ends with both loads off, Car and
// Parkin shown, Parkin as target, the garage hint up and the entering object hidden. The last two
// rows and the level 13 alert are the ignored combinations, where nothing may change.
INSTANTIATE_TEST_SUITE_P(
    LevelsAndTags, ForkliftTest,
    ::testing::Values(
        ForkCase{7, "carwrecked", true, false, {"Detect"}, nullptr, nullptr, true},
        ForkCase{7, "alert", false, false, {"Car", "Parkin"}, "Parkin", kGarage7, true},
        ForkCase{13, "carwrecked", false, true, {"Parkin13"}, "Parkin13", kGarage13, true},
        ForkCase{13, "alert", true, false, {}, nullptr, nullptr, false},
        ForkCase{23, "carwrecked", true, false, {"Detect24"}, "Detect24", nullptr, true},
        ForkCase{23, "alert", false, false, {"Car24", "Parkin24"}, "Parkin24", kGarage23, true},
        ForkCase{8, "carwrecked", false, false, {}, nullptr, nullptr, false},
        ForkCase{7, "Untagged", false, false, {}, nullptr, nullptr, false}));

// The scene sets park to true on purpose, and the first frame in SetUp has to clear it. The tests
// rely on this, because they read the same flag as the sign that the hand-over took place.
class HandOverTest : public GameFixture {
protected:
    void SetUp() override {
        addHints();
        load(R"(
objects:
  - name: Truck
    children:
      - name: Bed
        children:
          - {name: Load}
      - name: DumperBackTrigger
        components: [{type: BoxCollider}]
  - name: Unloading
    components: [{type: Level4, Mud_GO: /Truck/Bed/Load, mudParticles: /Dust}]
  - {name: Dust}
  - {name: Arrow, active: false}
  - {name: Dim, active: false}
  - {name: TruckDummy, active: false}
  - name: Excavator
    active: false
    position: [0, 0, 0]
  - name: ExcDummy
    position: [4, 0, -3]
    rotation: [0, 45, 0]
  - name: Left
    components: [{type: Image, enabled: false}]
    children:
      - {name: L0, components: [{type: Image, enabled: false}]}
      - {name: L1, components: [{type: Image, enabled: false}]}
  - name: Right
    components: [{type: Image, enabled: false}]
    children:
      - {name: R0, components: [{type: Image, enabled: false}]}
      - {name: R1, components: [{type: Image, enabled: false}]}
  - name: Pour
    components:
      - {type: BoxCollider, isTrigger: true}
      - type: level21triger
        patch: /Pour/Patch
        originl_dumper: /Truck
        dummy_dumper: /TruckDummy
        orignlexcavator: /Excavator
        excavatordummy: /ExcDummy
        left: /Left
        right: /Right
        dimmingpanel: /Dim
        arrow: /Arrow
        particle: /Dust
        park: true
    children:
      - {name: Patch, scale: [0.1, 0.1, 0.1]}
)");
        frames(1);
    }
    // Only x is read, as x is the axis that decides when the patch is large enough.
    float patchScale() { return at("/Pour/Patch").transform().localScale().x; }
    void tiltBed(float degrees) { tilt("/Truck/Bed", degrees); }
    bool handedOver() { return get<game::level21triger>("/Pour").park; }
};

// The excavator is placed from its dummy during the first frame although it is still inactive: it
// starts at the origin and must take over position (4, 0, -3) and the 45 degree turn.
TEST_F(HandOverTest, ExcavatorStartsAtItsDummyAndTheFlagIsCleared) {
    EXPECT_FALSE(handedOver());
    EXPECT_NEAR(at("/Excavator").transform().position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(at("/Excavator").transform().position().z, -3.0f, 1e-4f);
    EXPECT_NEAR(at("/Excavator").transform().eulerAngles().y, 45.0f, 1e-3f);
}

// The rear trigger stays inside for three seconds in the right level, so the level bed is the only
// thing that prevents growth.
TEST_F(HandOverTest, PouringWithTheBedDownGrowsNothing) {
    playLevel(20);
    tiltBed(0);
    touch("/Truck/DumperBackTrigger", "/Pour");
    advance(3.0);
    EXPECT_FLOAT_EQ(patchScale(), 0.1f);
    EXPECT_FALSE(handedOver());
}

// The counterpart of the test above: the bed is tipped and the trigger is inside, and only the
// level is wrong.
TEST_F(HandOverTest, GrowsOnlyInLevelTwenty) {
    playLevel(19);
    tiltBed(30);
    touch("/Truck/DumperBackTrigger", "/Pour");
    advance(1.0);
    EXPECT_FLOAT_EQ(patchScale(), 0.1f);
}

// Growth is shown for one step only. The scale is then set by hand, so the mark can be tested
// exactly without depending on the growth rate.
TEST_F(HandOverTest, HandsOverTheFirstFrameThePatchReachesNineTenths) {
    playLevel(20);
    tiltBed(30);
    touch("/Truck/DumperBackTrigger", "/Pour");
    step();
    EXPECT_GT(patchScale(), 0.1f) << "the patch grows while the bed is tipped";
    // Stop pouring and set the patch just short of the mark, then at it.
    leave("/Truck/DumperBackTrigger", "/Pour");
    step();
    // With y and z already at 1, a hand-over here would mean that an axis other than x was being
    // measured.
    at("/Pour/Patch").transform().setLocalScale({0.89f, 1, 1});
    frames(1);
    EXPECT_FALSE(handedOver());
    // The mark is inclusive: 0.89 is refused and exactly 0.9f is accepted.
    at("/Pour/Patch").transform().setLocalScale({0.9f, 1, 1});
    frames(1);
    EXPECT_TRUE(handedOver());
    EXPECT_TRUE(active("/Arrow"));
    EXPECT_FALSE(active("/Dim"));
    EXPECT_FALSE(active("/Truck"));
    EXPECT_TRUE(active("/TruckDummy"));
    EXPECT_FALSE(active("/ExcDummy"));
    EXPECT_TRUE(active("/Excavator"));
    // Each control is a parent image with two child images, all disabled in the scene, and all six
    // must be enabled one by one.
    for (const char* img : {"/Left", "/Left/L0", "/Left/L1", "/Right", "/Right/R0", "/Right/R1"})
        EXPECT_TRUE(get<rc::Image>(img).enabled()) << img;
    EXPECT_FALSE(active("/Dust"));
    EXPECT_EQ(hintText(), "Now Collect all the mud with excavator and pour it to waste material");

    // The patch is still at 0.9, so a repeated hand-over would switch the excavator back on in the
    // next frame.
    at("/Excavator").setActive(false);
    frames(1);
    EXPECT_FALSE(active("/Excavator")) << "the hand-over happens once";
}

// The two arrival spots answer to different parts of a vehicle: TruckArrival to the rear trigger
// and ExcArrival to the body. Each test sends the wrong part in first or checks a refusal.
class ArrivalControlsTest : public GameFixture {
protected:
    void SetUp() override {
        load(R"(
objects:
  - name: Body
    components: [{type: BoxCollider}]
  - name: DumperBackTrigger
    components: [{type: BoxCollider}]
  - {name: Group, active: false}
  - name: One
    components: [{type: Image, enabled: false}]
    children:
      - {name: A, components: [{type: Image, enabled: false}]}
      - {name: B, components: [{type: Image, enabled: false}]}
      - {name: C, components: [{type: Image, enabled: false}]}
  - name: Two
    components: [{type: Image, enabled: false}]
  - {name: Panel, active: false}
  - name: TruckArrival
    components: [{type: BoxCollider, isTrigger: true}, {type: controlsenble, controls: /Group}]
  - name: ExcArrival
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: enbleexcavtor_controls, controlsone: /One, controlstwo: /Two, instructionpanel: /Panel}
)");
        frames(1);
    }
};

TEST_F(ArrivalControlsTest, RearTriggerRevealsTheControlGroup) {
    touch("/Body", "/TruckArrival");
    step();
    EXPECT_FALSE(active("/Group"));
    touch("/DumperBackTrigger", "/TruckArrival");
    step();
    EXPECT_TRUE(active("/Group"));
}

TEST_F(ArrivalControlsTest, ExcavatorControlsAndPanelOnEveryBodyEntry) {
    touch("/DumperBackTrigger", "/ExcArrival");
    step();
    EXPECT_FALSE(active("/Panel"));
    touch("/Body", "/ExcArrival");
    step();
    EXPECT_TRUE(active("/Panel"));
    // One has three children and Two has none, so the reveal must stop after the second child and
    // also cope with a control that has no children.
    for (const char* img : {"/One", "/One/A", "/One/B", "/Two"})
        EXPECT_TRUE(get<rc::Image>(img).enabled()) << img;
    EXPECT_FALSE(get<rc::Image>("/One/C").enabled()) << "a control is three images";
    // The panel closes by itself within 3.1 s, and the body still standing in the spot does not
    // open it again. Only the leave and new entry below do.
    advance(3.1);
    EXPECT_FALSE(active("/Panel"));
    leave("/Body", "/ExcArrival");
    step();
    touch("/Body", "/ExcArrival");
    step();
    EXPECT_TRUE(active("/Panel")) << "re-opened on re-entry";
}

TEST_F(ArrivalControlsTest, ExcavatorControlsStayHiddenOnceLearnt) {
    // The value is stored after the scene's first frame, so it has to be read when the body enters
    // rather than at start.
    store().setInt("excavator", 1);
    touch("/Body", "/ExcArrival");
    step();
    EXPECT_FALSE(active("/Panel"));
    EXPECT_FALSE(get<rc::Image>("/One").enabled());
}

}  // namespace
