// Stop spots, the level-4 alert, the cube counters, the park-point hand-backs and the
// tutorial-gated mission object.

#include <cmath>

#include "game/missions/controlswitinginpark.h"
#include "game/missions/excavator_stop_spot.h"
#include "game/missions/missionenble.h"
#include "game/missions/missionswiting.h"
#include "game/missions/switching.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/navigation_hud.h"
#include "tests/game/game_fixture.h"

namespace {

// Checks scripts that answer a trigger contact, or a stored tutorial value, by swapping objects,
// moving a vehicle or reporting a win. Each group has its own scene text and a fixture that loads
// it and runs one frame, so the scripts have started before a test acts. Contacts are made with
// touch() and step(), or with contact() when the pair must end and may meet again. The cube
// counters also keep static totals that outlive a scene, so their tests cover replays and counters
// that wake late.
bool near(rc::Vec3 a, rc::Vec3 b, float eps = 1e-3f) {
    // Angles are compared as plain numbers too, so 0 and 360 degrees count as different here.
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// ---- ExcavatorStopSpot ----

const char* kStopSpot = R"(
objects:
  - name: Site
    position: [10, 0, 0]
    children:
      - name: Excavator
        components: [{type: Rigidbody}]
        children:
          - {name: Body, components: [{type: BoxCollider}]}
          - {name: MainControl, components: [{type: BoxCollider}]}
          - {name: Wheel, components: [{type: BoxCollider}]}
      - {name: Marker, position: [3, 0, 4], rotation: [0, 90, 0]}
  - name: Spot
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: ExcavatorStopSpot, excavator: /Site/Excavator, excPosition: /Site/Marker,
         dimmingPanel: /Dim, joysticks: /Joysticks}
    children: [{name: M0}, {name: M1}]
  - {name: Dim, active: false}
  - name: Joysticks
    children:
      - name: J0
        components: [{type: Image, enabled: false}]
        children:
          - {name: a, components: [{type: Image, enabled: false}]}
          - {name: b, components: [{type: Image, enabled: false}]}
      - name: J1
        components: [{type: Image, enabled: false}]
        children:
          - {name: a, components: [{type: Image, enabled: false}]}
          - {name: b, components: [{type: Image, enabled: false}]}
)";

class StopSpotTest : public GameFixture {
protected:
    void SetUp() override {
        load(kStopSpot);
        frames(1);
    }
    bool kinematic() { return get<rc::Rigidbody>("/Site/Excavator").isKinematic; }
    // Excavator and Marker are siblings under Site, so the marker's local (3, 0, 4) is the
    // expected local position, while in the world it is (13, 0, 4). Site is not turned, so the
    // world yaw is the marker's own 90.
    bool snapped() {
        return near(at("/Site/Excavator").transform().localPosition(), {3, 0, 4}) &&
               near(at("/Site/Excavator").transform().eulerAngles(), {0, 90, 0});
    }
};

TEST_F(StopSpotTest, ArrivalDimsSnapsAtHalfASecondAndReleasesAtOne) {
    touch("/Site/Excavator/Body", "/Spot");
    step();  // the arrival, about 0.03 s in
    EXPECT_TRUE(active("/Dim"));
    // The spot switches off its own collider on arrival, well before the whole object goes at one
    // second.
    EXPECT_FALSE(get<rc::BoxCollider>("/Spot").enabled());
    EXPECT_FALSE(active("/Spot/M0"));
    EXPECT_FALSE(active("/Spot/M1"));
    // The six images all start disabled, and the arrival must reach both the joystick objects and
    // their children.
    for (const char* path : {"/Joysticks/J0", "/Joysticks/J0/a", "/Joysticks/J0/b", "/Joysticks/J1",
                             "/Joysticks/J1/a", "/Joysticks/J1/b"})
        EXPECT_TRUE(imageOn(path)) << path;
    EXPECT_FALSE(snapped());

    // Up to 0.43 s after the arrival the excavator has not moved; the next 0.1 s takes it past the
    // half second. The same 0.4 and 0.1 split below brackets the release at one second.
    advance(0.4);
    EXPECT_FALSE(snapped());
    advance(0.1);
    EXPECT_TRUE(snapped());
    // The body is held kinematic from the snap until the release, so for that half second physics
    // forces do not push it off the marker.
    EXPECT_TRUE(kinematic());
    EXPECT_TRUE(active("/Dim"));

    advance(0.4);
    EXPECT_TRUE(active("/Spot"));
    advance(0.1);
    EXPECT_FALSE(active("/Dim"));
    EXPECT_FALSE(kinematic());
    EXPECT_FALSE(active("/Spot"));
    EXPECT_TRUE(snapped()) << "the pose stays where it was put";
}

TEST_F(StopSpotTest, PauseHoldsTheSequence) {
    touch("/Site/Excavator/Body", "/Spot");
    step();
    pause(true);
    advance(3);
    EXPECT_FALSE(snapped());
    EXPECT_TRUE(active("/Spot"));
    pause(false);
    // One running second covers both delayed calls, the snap at 0.5 and the release at 1. Had the
    // three paused seconds counted, the spot would have been gone before this line.
    advance(1);
    EXPECT_TRUE(snapped());
    EXPECT_FALSE(active("/Spot"));
}

TEST_F(StopSpotTest, FiresOnceForTwoExcavatorCollidersInOneStep) {
    touch("/Site/Excavator/Body", "/Spot");
    // Both overlaps are requested before the step, so they begin in the same physics step. A
    // second pass through the arrival would leave four pending calls instead of two.
    touch("/Site/Excavator/MainControl", "/Spot");
    step();
    EXPECT_EQ(engine().scheduler().pendingInvokes(), 2u) << "one SetPOS and one disableDimPanel";
}

// Wheel hangs under the same Rigidbody as the accepted parts, so the script has to look at the
// collider's own object and not at the body that owns it.
TEST_F(StopSpotTest, OtherPartsOfTheVehicleDoNothing) {
    touch("/Site/Excavator/Wheel", "/Spot");
    // A full sequence would be over by 1.5 s with the panel closed again, so a wrong arrival would
    // show in the disabled collider and the missing spot.
    advance(1.5);
    EXPECT_FALSE(active("/Dim"));
    EXPECT_TRUE(get<rc::BoxCollider>("/Spot").enabled());
    EXPECT_TRUE(active("/Spot"));
}

// ---- missionswiting ----

const char* kAlert = R"(
objects:
  - {name: Alert, tag: alert, components: [{type: BoxCollider}]}
  - {name: Other, components: [{type: BoxCollider}]}
  - name: Switch
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: missionswiting, cameraa: /Cam, buldozer: /Dozer, drvcanvas: /Drv,
         newmission: /Task, playr: /Walker}
  - {name: Cam}
  - {name: Dozer, active: false}
  - {name: Drv, active: false}
  - {name: Task, active: false}
  - {name: Walker}
)";

class AlertSwitchTest : public GameFixture {
protected:
    void build(int level) {
        playLevel(level);
        addHints();
        load(kAlert);
        frames(1);
    }
};

// Dozer, Drv and Task start off while Cam and Walker start on, so each of the five has to flip.
TEST_F(AlertSwitchTest, LevelFourAlertSendsThePlayerToTheBulldozer) {
    build(4);
    contact("/Alert", "/Switch");
    EXPECT_FALSE(active("/Cam"));
    EXPECT_TRUE(active("/Dozer"));
    EXPECT_TRUE(active("/Drv"));
    EXPECT_TRUE(active("/Task"));
    EXPECT_FALSE(active("/Walker"));
    // The text is compared exactly, including the double space after "driver" and the space at the
    // end.
    EXPECT_EQ(
        hint(),
        "hey driver  accident occur dumper truck throw some stone on road go and clear the road ");
}

TEST_F(AlertSwitchTest, NothingElseSwitches) {
    struct Case {
        int level;
        const char* who;
    };
    // One case has the right level without the alert tag; the others have the tag in the wrong
    // level. Level 15 is included because the cube counters below do act there.
    for (Case c : {Case{4, "/Other"}, Case{5, "/Alert"}, Case{15, "/Alert"}}) {
        SCOPED_TRACE(c.who + std::to_string(c.level));
        engine().clearScene();
        build(c.level);
        contact(c.who, "/Switch");
        EXPECT_TRUE(active("/Cam"));
        EXPECT_FALSE(active("/Dozer"));
        EXPECT_FALSE(active("/Task"));
    }
}

// ---- switching ----

const char* kCubes = R"(
objects:
  - {name: Cube, components: [{type: BoxCollider}]}
  - {name: Rock, components: [{type: BoxCollider}]}
  - name: Stage
    children:
      - name: Goal
        components:
          - {type: BoxCollider, isTrigger: true}
          - {type: Rigidbody}
          - {type: switching, parking: /Garage, thisobj: /Stage/Clearing, buldozer: /Dozer,
             arrow: /Arrow}
      - name: Goal2
        components:
          - {type: BoxCollider, isTrigger: true}
          - {type: switching, parking: /Garage, thisobj: /Stage/Clearing, buldozer: /Dozer,
             arrow: /Arrow}
      - name: Late
        active: false
        components: [{type: switching}]
      - {name: Clearing}
  - {name: Garage, active: false}
  - {name: Dozer, components: [{type: NavigationHud}]}
  - {name: Arrow}
)";

class CubeSwitchTest : public GameFixture {
protected:
    // Level 4 answers through the hint panel and level 15 through the controller, so both are set
    // up for each level. A new controller per build also means an earlier play's win does not
    // carry over.
    void build(int level) {
        playLevel(level);
        addController();
        addHints();
        load(kCubes);
        frames(1);
    }
    // Each contact enters and then ends, so one Cube object can stand for any number of cubes.
    void push(int cubes, const char* into = "/Stage/Goal") {
        for (int i = 0; i < cubes; ++i) contact("/Cube", into);
    }
    // The clearing stage is ended by removing its object, so the test is whether the path still
    // resolves, not whether the object is active.
    bool stageRunning() {
        return engine().findPath("/Stage/Clearing") != nullptr && !active("/Garage");
    }
};

TEST_F(CubeSwitchTest, NineCubesKeepTheStageAndTheTenthEndsIt) {
    build(4);
    push(9);
    EXPECT_EQ(game::switching::count, 9);
    EXPECT_TRUE(stageRunning());

    touch("/Cube", "/Stage/Goal");
    step();
    EXPECT_EQ(game::switching::count, 10);
    EXPECT_FALSE(stageRunning());
    EXPECT_TRUE(active("/Garage"));
    // The bulldozer's navigation must point at the garage that this same arrival has just switched
    // on.
    EXPECT_EQ(get<rc::NavigationHud>("/Dozer").latestTarget(), &at("/Garage"));
    EXPECT_FALSE(active("/Arrow"));
    EXPECT_EQ(hint(), "Very Nice driver Now go to your garrage");
    EXPECT_TRUE(get<rc::Rigidbody>("/Stage/Goal").isKinematic);
    EXPECT_FALSE(get<game::switching>("/Stage/Goal").enabled());
}

// Neither goal sees ten cubes on its own. The stage ends because 5 + 5 go into one shared static
// count.
TEST_F(CubeSwitchTest, EveryCounterOfTheLevelAddsUp) {
    build(4);
    push(5, "/Stage/Goal");
    push(5, "/Stage/Goal2");
    step();
    EXPECT_FALSE(stageRunning());
}

TEST_F(CubeSwitchTest, OnlyCubesCountAndOnlyInLevelsFourAndFifteen) {
    build(4);
    // Twelve contacts are more than the ten that would end the stage, so a wrongly counted rock
    // could not go unnoticed.
    for (int i = 0; i < 12; ++i) contact("/Rock", "/Stage/Goal");
    EXPECT_EQ(game::switching::count, 0);
    // The level changes while the scene stays loaded, so the script must read the current level at
    // each contact. One that remembered level 4 from its start would count these cubes.
    playLevel(9);
    push(12);
    EXPECT_EQ(game::switching::count, 0);
    EXPECT_EQ(game::switching::count2, 0);
    EXPECT_TRUE(stageRunning());
}

// Level 15 counts in count2 and leaves count at zero; reaching ten there reports a win instead of
// ending the stage.
TEST_F(CubeSwitchTest, LevelFifteenWinsOnceAtTheTenthCube) {
    build(15);
    push(9);
    EXPECT_FALSE(succeeded());
    push(1);
    EXPECT_TRUE(succeeded());
    EXPECT_EQ(game::switching::count2, 10);
    EXPECT_EQ(game::switching::count, 0);
    EXPECT_TRUE(stageRunning()) << "level 15 has no clearing stage to end";

    addController();  // a later report would reach this one
    // Cubes eleven to thirteen must not report again, so passing the limit has to count once and
    // not on each cube from ten upwards.
    push(3);
    frames(5);
    EXPECT_FALSE(succeeded());
}

TEST_F(CubeSwitchTest, EachPlayOfTheLevelNeedsItsOwnTenCubes) {
    for (int level : {4, 15}) {
        SCOPED_TRACE(level);
        build(level);
        push(10);
        step();
        engine().clearScene();  // the level is played again
        frames(1);
        build(level);
        // Static totals survive clearScene(), so they must be back at zero by the time the new
        // play has started and before its first cube.
        EXPECT_EQ(game::switching::count, 0);
        EXPECT_EQ(game::switching::count2, 0);
        // Nine is one short of the limit. With anything left over from the first play, level 4
        // would end its stage here or level 15 would report a win, so both signs are checked.
        push(9);
        step();
        EXPECT_TRUE(stageRunning());
        EXPECT_FALSE(succeeded());
        engine().clearScene();
        frames(1);
    }
}

TEST_F(CubeSwitchTest, ACounterWokenLaterInThePlayKeepsTheCount) {
    build(4);
    push(6);
    at("/Stage/Late").setActive(true);
    // This frame lets the late counter start up. Its start must not reset the total, or the six
    // cubes already in would be lost and the four to come would not reach ten.
    frames(1);
    EXPECT_EQ(game::switching::count, 6);
    push(4);
    step();
    EXPECT_FALSE(stageRunning());
}

// ---- controlswitinginpark ----

const char* kParkPoint = R"(
objects:
  - name: Level
    position: [0, 0, 5]
    children:
      - name: Point
        components:
          - {type: BoxCollider, isTrigger: true}
          - {type: controlswitinginpark, dimmingpanel: /Dim, excavtororigl: /Level/Exc,
             excavtordummy: /Level/ExcDummy, orignldumper: /Level/Dumper,
             dummydumper: /Level/DumperDummy, posexcavator: /Level/Start, left: /Canvas/left,
             right: /Canvas/right, folkcontrols: /FolkControls}
      - {name: Exc, active: false, components: [{type: NavigationHud}]}
      - {name: ExcDummy}
      - {name: Dumper}
      - {name: DumperDummy, active: false}
      - {name: Start, position: [7, 1, 2], rotation: [0, 45, 0]}
  - {name: Dim, active: false}
  - {name: Trolly, components: [{type: BoxCollider}]}
  - {name: forklifter, components: [{type: BoxCollider}]}
  - {name: FolkControls}
  - name: Canvas
    children:
      - name: left
        components: [{type: Image, enabled: false}]
        children:
          - {name: a, components: [{type: Image, enabled: false}]}
          - {name: b, components: [{type: Image, enabled: false}]}
      - name: right
        components: [{type: Image, enabled: false}]
        children:
          - {name: a, components: [{type: Image, enabled: false}]}
          - {name: b, components: [{type: Image, enabled: false}]}
)";

class ParkPointTest : public GameFixture {
protected:
    void build(int level) {
        playLevel(level);
        load(kParkPoint);
        frames(1);
    }
    // The point removes its own object, so it is looked up by path instead of asked whether it is
    // active. The other four are two pairs, each with one object on and one off, and both pairs
    // must have swapped.
    bool handedBack() {
        return engine().findPath("/Level/Point") == nullptr && active("/Level/Exc") &&
               !active("/Level/ExcDummy") && !active("/Level/Dumper") &&
               active("/Level/DumperDummy");
    }
};

// Start is at local (7, 1, 2) under a parent at z = 5, so the world place is (7, 1, 7). The
// excavator is inactive at this point and still has to be moved.
TEST_F(ParkPointTest, LevelSixPlacesTheExcavatorOnItsStartPose) {
    build(6);
    rc::Transform& exc = at("/Level/Exc").transform();
    EXPECT_TRUE(near(exc.position(), {7, 1, 7}));
    EXPECT_TRUE(near(exc.eulerAngles(), {0, 45, 0}));
}

TEST_F(ParkPointTest, OtherLevelsLeaveTheExcavatorWhereItIs) {
    build(7);
    EXPECT_TRUE(near(at("/Level/Exc").transform().position(), {0, 0, 5}));
}

TEST_F(ParkPointTest, ExcavatorNavigationIsOffAllThroughLevelSixAndOnElsewhere) {
    struct Case {
        int level;
        bool on;
    };
    // Level 6 is the one case with navigation off; 7, 0 and 20 stand for the rest.
    for (Case c : {Case{6, false}, Case{7, true}, Case{0, true}, Case{20, true}}) {
        SCOPED_TRACE(c.level);
        engine().clearScene();
        build(c.level);
        auto& hud = get<rc::NavigationHud>("/Level/Exc");
        for (int frame = 0; frame < 3; ++frame) {
            // The flag is set to the opposite of what is expected before each frame, so a script
            // that wrote it just once at start-up would fail on the first pass.
            hud.setEnabled(!c.on);  // something else switches it
            frames(1);
            EXPECT_EQ(hud.enabled(), c.on);
        }
    }
}

TEST_F(ParkPointTest, TrollyHandsBackTheExcavatorInLevelSix) {
    build(6);
    touch("/Trolly", "/Level/Point");
    step();
    EXPECT_TRUE(handedBack());
    EXPECT_FALSE(active("/Dim")) << "dimmed and undimmed in the same step";
    for (const char* path : {"/Canvas/left", "/Canvas/left/a", "/Canvas/left/b", "/Canvas/right",
                             "/Canvas/right/a", "/Canvas/right/b"})
        EXPECT_TRUE(imageOn(path)) << path;
    // In level 6 the object that arrived and the forklift controls stay on; level 7 switches off
    // both of theirs.
    EXPECT_TRUE(active("/Trolly"));
    EXPECT_TRUE(active("/FolkControls"));
}

TEST_F(ParkPointTest, ForkliftHandsBackAndParksInLevelSeven) {
    build(7);
    touch("/forklifter", "/Level/Point");
    step();
    EXPECT_TRUE(handedBack());
    EXPECT_FALSE(active("/forklifter"));
    EXPECT_FALSE(active("/FolkControls"));
}

TEST_F(ParkPointTest, TheWrongParkPointForTheLevelDoesNothing) {
    struct Case {
        int level;
        const char* who;
    };
    // The first two cases swap the arriving objects between levels 6 and 7, and the last two use
    // the levels just outside that pair.
    for (Case c :
         {Case{6, "/forklifter"}, Case{7, "/Trolly"}, Case{5, "/Trolly"}, Case{8, "/forklifter"}}) {
        SCOPED_TRACE(c.who + std::to_string(c.level));
        engine().clearScene();
        build(c.level);
        contact(c.who, "/Level/Point");
        EXPECT_NE(engine().findPath("/Level/Point"), nullptr);
        EXPECT_FALSE(active("/Level/Exc"));
        EXPECT_TRUE(active("/Level/Dumper"));
        EXPECT_TRUE(active(c.who));
    }
}

// ---- missionenble ----

struct GateCase {
    int gas2;  // -1: never written
    bool shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GateCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << "gas2 " << c.gas2;
}

class MissionGate : public GameFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(MissionGate, ShowsTheMissionOnlyOnceTheDrivingTutorialIsDone) {
    // A negative value leaves the key unwritten, which covers a player with no stored value. The
    // store is filled before the scene loads, so the script finds the value when it starts.
    if (GetParam().gas2 >= 0) store().setInt("gas2", GetParam().gas2);
    load(R"(
objects:
  - {name: Gate, components: [{type: missionenble, mission: /Mission}]}
  - {name: Mission}
)");
    frames(1);
    // Mission is active in the scene text, so in the false cases the script has to hide it.
    EXPECT_EQ(active("/Mission"), GetParam().shown);
}

// Just the value 2 shows the mission. The case with 3 pins this as an exact match and not "2 or
// more".
INSTANTIATE_TEST_SUITE_P(Gas2, MissionGate,
                         ::testing::Values(GateCase{-1, false}, GateCase{0, false},
                                           GateCase{1, false}, GateCase{2, true},
                                           GateCase{3, false}));

}  // namespace
