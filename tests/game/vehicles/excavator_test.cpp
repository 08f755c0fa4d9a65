// The excavator's arm swing and its two bucket scripts, and the choice between them.

#include <functional>

#include "game/vehicles/enable_jaw_scr.h"
#include "game/vehicles/excavator_jaw.h"
#include "game/vehicles/mud_jaw.h"
#include "game/vehicles/parent_roration.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace {

// Loads one excavator per call and compares the script's angle with the rotation that its base
// really has.
class ArmSwingTest : public VehicleFixture {
protected:
    // The base starts rolled by 30 degrees, so a test can see the script overwrite it. The
    // returned reference belongs to the loaded scene, so each case must take a new one after
    // clearing.
    game::parentRoration& arm(float speed) {
        load(R"(
objects:
  - name: Excavator
    components: [{type: parentRoration, parent: ./Base, speed: )" +
             std::to_string(speed) + R"(}]
    children:
      - {name: Base, rotation: [0, 0, 30]}
)");
        return get<game::parentRoration>("/Excavator");
    }
    // Euler angles read back from 0 to 360, so a swing of -20 arrives as 340. Taking away 360
    // makes it comparable with the script's signed angle.
    float baseYaw() {
        rc::Vec3 e = at("/Excavator/Base").transform().localEulerAngles();
        return e.y > 180 ? e.y - 360 : e.y;
    }
};

// Speed 2 swings at 10 degrees per second, so 3 s would reach 30 but stops at 20. Holding both
// buttons cancels out. A speed of zero or less leaves the arm at 0; a negative one does not turn
// it the other way.
TEST_F(ArmSwingTest, HeldButtonsSwingTowardTheStopsAndReleaseBringsTheArmBack) {
    struct Case {
        const char* what;
        float speed;
        bool right, left;
        double seconds;
        float angle;
    } cases[] = {
        {"right for 1 s at 10 deg/s", 2, true, false, 1.0, 10},
        {"right stops at +20", 2, true, false, 3.0, 20},
        {"left stops at -20", 2, false, true, 3.0, -20},
        {"both cancel out", 2, true, true, 1.0, 0},
        {"speed 0 never swings", 0, true, false, 2.0, 0},
        {"a negative rate never swings", -3, true, false, 2.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshScene();
        auto& a = arm(c.speed);
        // Setting the flags directly keeps the buttons held for the whole time. The next test goes
        // through the press and release handlers instead.
        a.rightFlag = c.right;
        a.leftFlag = c.left;
        advance(c.seconds);
        EXPECT_NEAR(a.angle, c.angle, 0.2f);
        // The stops are checked without a tolerance: a long frame must not carry the arm past
        // them, even for a moment.
        EXPECT_GE(a.angle, -20.0f);
        EXPECT_LE(a.angle, 20.0f);
        EXPECT_NEAR(baseYaw(), a.angle, 0.2f);
    }
}

TEST_F(ArmSwingTest, ReleasedAtTheStopReturnsAtTheSameRateAndOwnsTheWholeRotation) {
    auto& a = arm(2);
    frames(1);
    // The base's own tilt is replaced: the rotation written is always (0, angle, 0).
    rc::Vec3 e = at("/Excavator/Base").transform().localEulerAngles();
    EXPECT_NEAR(e.z, 0, 1e-3);
    a.RightTurn_Pressed();
    advance(3);
    // An assertion, because the timing below counts from exactly 20. One second at 10 degrees per
    // second brings the arm to 10, and the further 1.05 s would pass the middle, where it must
    // stop at exactly 0.
    ASSERT_FLOAT_EQ(a.angle, 20);
    a.RightTurn_Released();
    advance(1);
    EXPECT_NEAR(a.angle, 10, 0.2f);
    advance(1.05);
    EXPECT_EQ(a.angle, 0);
    // Left swings the other way from the middle, and comes back the same way.
    a.LeftTurn_Pressed();
    advance(0.5);
    EXPECT_NEAR(a.angle, -5, 0.2f);
    a.LeftTurn_Released();
    // Five degrees take 0.5 s to undo. The extra 0.1 s shows that the arm stops in the middle and
    // does not swing on to the right.
    advance(0.6);
    EXPECT_EQ(a.angle, 0);
}

// At rest the arm keeps writing its base: whatever else turns the base in between, by
// angles or by a rotation, is set back to (0, angle, 0) on the next frame.
TEST_F(ArmSwingTest, AtRestTheBaseIsSetBackWhateverTurnedIt) {
    // The third case leaves the orientation as it was but passes through the rotation setter, so
    // only the stored angles could differ. A script that skipped its write because the rotation
    // looked unchanged would miss it.
    struct Case {
        const char* what;
        std::function<void(rc::Transform&)> turn;
    } cases[] = {
        {"by angles",
         [](rc::Transform& t) {
             t.setLocalEulerAngles({0, 0, 30});
         }},
        {"by a rotation",
         [](rc::Transform& t) {
             t.setLocalRotation(rc::quatFromEuler({10, 0, 0}));
         }},
        {"by the same rotation without its angles",
         [](rc::Transform& t) { t.setLocalRotation(t.localRotation()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshScene();
        auto& a = arm(2);
        frames(3);
        rc::Transform& base = at("/Excavator/Base").transform();
        // Taken after three frames, so it is the rotation written by the script and not the
        // scene's 30-degree tilt.
        const rc::Quat rest = base.localRotation();
        c.turn(base);
        frames(1);
        EXPECT_EQ(a.angle, 0);
        // Exact comparison is possible because the angle is still 0, so the script writes the same
        // rotation each time.
        EXPECT_EQ(base.localRotation(), rest);
        EXPECT_EQ(base.localEulerAngles(), rc::Vec3(0, 0, 0));
    }
}

// A bucket with its load (0) and dust (1), the truck bed's volume, a rock bundle's volume,
// the five loads of the bed, the five bundles on the ground and the loading bar.
const char* kRockSite = R"(
objects:
  - name: Bucket
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: ExcavatorJaw, fillBar: /Canvas/Frame/Bar}
    children:
      - {name: Load, active: false}
      - {name: Dust, active: false}
  - name: Bed
    tag: dumperArea
    components: [{type: BoxCollider, isTrigger: true}]
  - name: Bundle
    tag: rocksBundle
    components: [{type: BoxCollider, isTrigger: true}]
  - name: Rocks-Dumper
    children:
      - {name: L0, active: false}
      - {name: L1, active: false}
      - {name: L2, active: false}
      - {name: L3, active: false}
      - {name: L4, active: false}
  - name: Rocks-Outside
    children: [{name: B0}, {name: B1}, {name: B2}, {name: B3}, {name: B4}]
  - name: Canvas
    children:
      - name: Frame
        active: false
        children:
          - name: Bar
            components: [{type: Image, fillMethod: Horizontal, fillAmount: 0}]
)";

// Moves the bucket through pick-ups and dumps by setting contacts and angles, without driving the
// arm.
class RockBucketTest : public VehicleFixture {
protected:
    void SetUp() override {
        // Level index 5 is one of those at which the rock bucket script is the one switched on, as
        // the last test shows.
        playLevel(5);
        load(kRockSite);
        frames(1);
    }
    game::ExcavatorJaw& jaw() { return get<game::ExcavatorJaw>("/Bucket"); }
    float fill() { return get<rc::Image>("/Canvas/Frame/Bar").fillAmount(); }

    /// Takes a bundle: in its volume with the bucket level, then out again.
    void pickUp() {
        // Being level matters: strictly inside the dump window the same contact would take
        // nothing.
        tilt("/Bucket", 0);
        touch("/Bucket", "/Bundle");
        steps(2);
        leave("/Bucket", "/Bundle");
        steps(1);
    }
    /// Enters the bed's volume, tips the bucket into the dump window, and leaves again.
    void dump(float angle = 80) {
        // The bucket enters level and is tipped only afterwards, so entering first sets dumperFlag
        // and the tilt then triggers the dump. The default of 80 degrees is the middle of the
        // window from 75 to 85.
        tilt("/Bucket", 0);
        touch("/Bucket", "/Bed");
        steps(2);
        tilt("/Bucket", angle);
        steps(2);
        leave("/Bucket", "/Bed");
        steps(1);
    }
};

TEST_F(RockBucketTest, FiveLoadsFillTheBarInStepsAndTheFifthEndsTheMission) {
    // Each dump adds a fifth of the bar. The load shown in the bed and the bundle taken from the
    // ground both have the index of the round.
    const float fills[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        pickUp();
        EXPECT_FALSE(active("/Rocks-Outside/B" + std::to_string(k)));
        EXPECT_TRUE(active("/Bucket/Load"));
        dump();
        EXPECT_FALSE(active("/Bucket/Load"));
        EXPECT_TRUE(active("/Rocks-Dumper/L" + std::to_string(k)));
        EXPECT_FLOAT_EQ(fill(), fills[k]);
        EXPECT_EQ(succeeded(), k == 4);
    }
    // num is the index of the load to show next and stops at the last one, so five dumps leave it
    // at 4 and not at 5.
    EXPECT_EQ(jaw().num, 4);
    EXPECT_TRUE(active("/Canvas/Frame"));

    // Reported once: later dumps only move the bucket's visuals.
    addController();
    dump();
    EXPECT_FALSE(succeeded());
    EXPECT_EQ(jaw().num, 4);
}

// The mission ends when no bundle is left to take, not at a fixed number of dumps. With B4 already
// off, the fourth dump ends it and the bar stays at 0.8.
TEST_F(RockBucketTest, WithoutAFifthBundleTheFourthDumpEndsTheMission) {
    at("/Rocks-Outside/B4").setActive(false);
    // The comma joins both calls into one loop body and runs them from left to right, so every
    // dump follows its own pick-up.
    for (int k = 0; k < 3; ++k) pickUp(), dump();
    EXPECT_FALSE(succeeded());
    pickUp();
    dump();
    EXPECT_TRUE(succeeded());
    EXPECT_FLOAT_EQ(fill(), 0.8f);
}

TEST_F(RockBucketTest, TheDumpWindowIncludesBothEndsAndABucketJustBelowLevelIsOutsideIt) {
    // The window runs from 75 to 85 with both ends included. A bucket at -0.5 reads as 359.5, far
    // above 85, so it does not dump.
    struct Case {
        float angle;
        bool dumps;
    } cases[] = {{74.9f, false}, {75, true},     {80, true},  {85, true},
                 {85.1f, false}, {-0.5f, false}, {180, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        tilt("/Bucket", c.angle);
        const float read = at("/Bucket").transform().localEulerAngles().z;
        if (c.angle < 0) {
            EXPECT_GT(read, 359.0f);  // never unwrapped
        }
        // All cases share one scene, so num carries over and only its change is compared. The
        // three dumping angles take it from 0 to 3. It stops at 4, so a fifth dumping angle added
        // here would fail unless the scene were reloaded.
        const int before = jaw().num;
        dump(c.angle);
        EXPECT_EQ(jaw().num, before + (c.dumps ? 1 : 0));
    }
}

// The edges belong to both actions: at exactly 75 and 85 the bucket can dump, as the test before
// shows, and can also take a bundle. Only angles strictly between them refuse it.
TEST_F(RockBucketTest, ABundleIsTakenOutsideTheDumpWindowAndAtItsEdges) {
    struct Case {
        float angle;
        bool takes;
    } cases[] = {{0, true}, {75, true}, {85, true}, {-0.5f, true}, {80, false}, {76, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Taking a bundle hides B0 and sets the flag, so the next angle needs an untouched scene.
        engine().clearScene();
        addController();
        load(kRockSite);
        frames(1);
        tilt("/Bucket", c.angle);
        touch("/Bucket", "/Bundle");
        steps(3);
        EXPECT_EQ(jaw().flag, c.takes);
        EXPECT_EQ(active("/Rocks-Outside/B0"), !c.takes);
        EXPECT_EQ(active("/Bucket/Load"), c.takes);
    }
}

TEST_F(RockBucketTest, OneDumpPerEntryEvenWithAnEmptyBucket) {
    // No bundle taken: the empty bucket counts as a load.
    touch("/Bucket", "/Bed");
    steps(1);
    EXPECT_TRUE(jaw().dumperFlag);
    EXPECT_TRUE(active("/Canvas/Frame"));
    tilt("/Bucket", 80);
    // Twenty steps inside the window still give a single dump. The dump clears dumperFlag, and
    // only entering the bed again sets it.
    steps(20);
    EXPECT_EQ(jaw().num, 1);
    EXPECT_FALSE(jaw().dumperFlag);
    EXPECT_TRUE(active("/Bucket/Dust"));
    EXPECT_TRUE(active("/Rocks-Dumper/L0"));
    // The dust settles 1.25 s after the dump.
    advance(0.8);
    EXPECT_TRUE(active("/Bucket/Dust"));
    advance(0.1);
    EXPECT_FALSE(active("/Bucket/Dust"));
    leave("/Bucket", "/Bed");
    steps(1);
    // The bucket is still tipped at 80, so coming back is enough for the second dump.
    touch("/Bucket", "/Bed");
    steps(2);
    EXPECT_EQ(jaw().num, 2);
}

// The first entry took B0, and the bucket stays loaded until a dump. Entering again must therefore
// leave B1 on the ground and not lose a bundle.
TEST_F(RockBucketTest, ReenteringABundleBeforeADumpTakesNothingNew) {
    pickUp();
    touch("/Bucket", "/Bundle");
    steps(2);
    EXPECT_FALSE(active("/Rocks-Outside/B0"));
    EXPECT_TRUE(active("/Rocks-Outside/B1"));
    EXPECT_TRUE(active("/Bucket/Load"));
}

// The collider stays on, so the contact still takes place and it is the script that must ignore
// it. This matters because both bucket scripts can sit on one bucket and share its contacts.
TEST_F(RockBucketTest, ADisabledBucketScriptIgnoresItsContacts) {
    jaw().setEnabled(false);
    touch("/Bucket", "/Bundle");
    steps(3);
    EXPECT_TRUE(active("/Rocks-Outside/B0"));
    EXPECT_FALSE(jaw().flag);
}

// The mud site: the bucket with its mud load as child 8 and a collider that starts off.
const char* kMudSite = R"(
objects:
  - name: Bucket
    components:
      - {type: BoxCollider, isTrigger: true, enabled: false}
      - {type: MudJaw, dumperRocks: /BedLoads, fillBar: /Canvas/Frame/Bar}
    children:
      - {name: C0}
      - {name: C1}
      - {name: C2}
      - {name: C3}
      - {name: C4}
      - {name: C5}
      - {name: C6}
      - {name: C7}
      - {name: Mud, active: false}
  - name: Heap
    tag: mudArea
    components: [{type: BoxCollider, isTrigger: true}]
  - name: Bed
    tag: dumperArea
    components: [{type: BoxCollider, isTrigger: true}]
  - name: BedLoads
    children:
      - {name: M0, active: false}
      - {name: M1, active: false}
      - {name: M2, active: false}
      - {name: M3, active: false}
  - name: Canvas
    children:
      - name: Frame
        active: false
        children:
          - name: Bar
            components: [{type: Image, fillMethod: Horizontal, fillAmount: 0}]
)";

// Runs the mud bucket, whose script works at level index 1 only.
class MudBucketTest : public VehicleFixture {
protected:
    game::MudJaw& jaw() { return get<game::MudJaw>("/Bucket"); }
    float fill() { return get<rc::Image>("/Canvas/Frame/Bar").fillAmount(); }
    void start(int level) {
        playLevel(level);
        load(kMudSite);
        frames(1);
        // The collider is switched on by the script at level index 1 only; contacts are
        // checked with it on in every level.
        get<rc::BoxCollider>("/Bucket").setEnabled(true);
    }
    // One full load: take mud, go over to the bed, tip. Leaving the heap and entering the bed fall
    // into the same step. The bucket ends tipped, so the next round has to begin by levelling it.
    void cycle() {
        tilt("/Bucket", 0);
        touch("/Bucket", "/Heap");
        steps(2);
        leave("/Bucket", "/Heap");
        touch("/Bucket", "/Bed");
        steps(2);
        tilt("/Bucket", 75);
        steps(2);
        leave("/Bucket", "/Bed");
        steps(1);
    }
};

TEST_F(MudBucketTest, FourMudLoadsEndTheMissionOnce) {
    // start() is not used here, because it turns the collider on itself and would hide whether the
    // script does so at this level.
    playLevel(1);
    load(kMudSite);
    frames(1);
    EXPECT_TRUE(get<rc::BoxCollider>("/Bucket").enabled());
    EXPECT_TRUE(active("/Canvas/Frame"));
    const float fills[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        cycle();
        EXPECT_TRUE(active("/BedLoads/M" + std::to_string(k)));
        EXPECT_FALSE(active("/Bucket/Mud"));
        EXPECT_FLOAT_EQ(fill(), fills[k]);
        EXPECT_EQ(succeeded(), k == 3);
    }
    EXPECT_TRUE(jaw().lvlCompleteFlag);
    addController();
    cycle();
    // Here num counts the loads dumped, so it reaches 4 after four of them, and the fifth round
    // neither raises it nor reports success again.
    EXPECT_EQ(jaw().num, 4);
    EXPECT_FALSE(succeeded());
}

TEST_F(MudBucketTest, TakingMudNeedsNoAngleButEveryOtherLevelIgnoresTheHeap) {
    struct Case {
        int level;
        bool works;
    } cases[] = {{1, true}, {0, false}, {5, false}, {12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        freshScene();
        addController();
        start(c.level);
        // At 80 degrees the rock bucket would refuse a bundle, but mud is taken all the same. The
        // same tilt then dumps it on entering the bed, so num reaches 1 without another turn.
        tilt("/Bucket", 80);
        touch("/Bucket", "/Heap");
        steps(2);
        EXPECT_EQ(active("/Bucket/Mud"), c.works);
        leave("/Bucket", "/Heap");
        touch("/Bucket", "/Bed");
        steps(3);
        EXPECT_EQ(jaw().num, c.works ? 1 : 0);
    }
}

// Both scripts start disabled on one bucket, and EnableJawScr turns on at most one of them. Levels
// 5 and 18 get the rock script and level 1 the mud script. At 0, 3 and 7 both stay off.
TEST(JawChoiceTest, TheLevelChoosesWhichBucketScriptRuns) {
    struct Case {
        int level;
        bool rocks, mud;
    } cases[] = {{5, true, false},  {18, true, false}, {1, false, true},
                 {0, false, false}, {3, false, false}, {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameWorld f;  // a fresh world for each case
        f.addController();
        // Set before the scene loads, so the choosing script already finds the level on its first
        // frame.
        game::General::CurrentLevel = c.level;
        f.load(R"(
objects:
  - name: Excavator
    components: [{type: EnableJawScr, jaw: /Excavator/Bucket}]
    children:
      - name: Bucket
        components:
          - {type: ExcavatorJaw, enabled: false}
          - {type: MudJaw, enabled: false}
)");
        f.frames(1);
        EXPECT_EQ(f.get<game::ExcavatorJaw>("/Excavator/Bucket").enabled(), c.rocks);
        EXPECT_EQ(f.get<game::MudJaw>("/Excavator/Bucket").enabled(), c.mud);
    }
}

}  // namespace
