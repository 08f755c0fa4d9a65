// Level gates over every level index, a hidden gate staying hidden, and the traffic stop.

#include <set>
#include <string>

#include "game/missions/newexcavator.h"
#include "platform/anim/path_mover.h"
#include "tests/game/game_fixture.h"

namespace {

// A gate and the level indices in which it leaves its object shown.
struct GateCase {
    // Spliced into the scene text and reused as the test name suffix, so it may hold just letters,
    // digits and underscores and must differ between cases.
    const char* type;
    // Levels left out of the set are checked too: the gate must hide its object there. An empty
    // set means hidden in each level.
    std::set<int> shownIn;
};

class GateTest : public GameFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, ShowsItsObjectExactlyInItsLevels) {
    const GateCase& c = GetParam();
    for (int level = 0; level < game::General::kLevelCount; ++level) {
        playLevel(level);
        // Each level gets a freshly loaded gate, because one hidden in an earlier level would stay
        // hidden and spoil the result for this one.
        load(std::string("objects:\n  - name: Gated\n    components: [{type: ") + c.type + "}]\n");
        frames(2);
        EXPECT_EQ(at("/Gated").activeSelf(), c.shownIn.count(level) == 1)
            << c.type << " in level " << level;
        // load() adds to the scene already there, so without this the next level would have two
        // objects at /Gated.
        engine().clearScene();
        frames(1);
    }
}

// The bulldozeroff set reads more easily by its gaps: from 0 to 24 it leaves out 3, 4, 5 and 15.
INSTANTIATE_TEST_SUITE_P(
    Gates, GateTest,
    ::testing::Values(GateCase{"objectonnnn", {22, 23}}, GateCase{"onobjjjjj", {17, 20}},
                      GateCase{"bulldozeroff", {0,  1,  2,  6,  7,  8,  9,  10, 11, 12, 13,
                                                14, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
                      GateCase{"onobj", {0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 17, 19, 20}},
                      // Without the level-6 mud switched on, the mud gate hides everywhere.
                      GateCase{"object70nof", {}}),
    [](const auto& gate) { return std::string(gate.param.type); });

class GateRuleTest : public GameFixture {};

// The target starts inactive, so level 12 proves that the gate switches it on, and the other
// levels prove that it is left alone.
TEST_F(GateRuleTest, OnobjectShowsItsTargetOnlyInItsLevel) {
    for (int level = 0; level < game::General::kLevelCount; ++level) {
        playLevel(level);
        load(R"(
objects:
  - {name: Target, active: false}
  - name: Gate
    components: [{type: onobject, levelindex: 12, to_on: /Target}]
)");
        frames(1);
        EXPECT_EQ(at("/Target").activeSelf(), level == 12) << "level " << level;
        engine().clearScene();
        frames(1);
    }
}

TEST_F(GateRuleTest, MudGateShowsWhileTheMudIsOnAndStaysHiddenOnceHidden) {
    playLevel(6);
    // The flag is static and outlives clearScene(), so it is set by hand before each load.
    game::newexcavator::Level7mudonoff = true;
    load("objects:\n  - name: Mud\n    components: [{type: object70nof}]\n");
    frames(2);
    EXPECT_TRUE(at("/Mud").activeSelf()) << "level 6 with the mud on";
    engine().clearScene();
    frames(1);

    game::newexcavator::Level7mudonoff = false;
    load("objects:\n  - name: Mud\n    components: [{type: object70nof}]\n");
    frames(1);
    EXPECT_FALSE(at("/Mud").activeSelf());
    game::newexcavator::Level7mudonoff = true;
    frames(3);
    EXPECT_FALSE(at("/Mud").activeSelf()) << "a hidden gate does not run";
}

// The level goes 17, 18, 17 on one loaded gate. A shown gate reacts to the change to 18, but the
// return to 17 has no effect, since a hidden gate no longer runs.
TEST_F(GateRuleTest, ShownEveryFrameGateHidesWhenTheLevelChanges) {
    playLevel(17);
    load("objects:\n  - name: Gated\n    components: [{type: onobjjjjj}]\n");
    frames(2);
    ASSERT_TRUE(at("/Gated").activeSelf());
    playLevel(18);
    frames(1);
    EXPECT_FALSE(at("/Gated").activeSelf());
    playLevel(17);
    frames(2);
    EXPECT_FALSE(at("/Gated").activeSelf()) << "stays hidden until something activates it";
    at("/Gated").setActive(true);
    frames(2);
    EXPECT_TRUE(at("/Gated").activeSelf());
}

class TrafficTest : public GameFixture {
protected:
    // First, Second and Cube differ just by name, so a different reaction to Cube comes from the
    // name alone. At speed 5 the tests move the car a few units at most, far short of the
    // waypoint's 100.
    void SetUp() override {
        load(R"(
objects:
  - {name: W0, position: [0, 0, 100]}
  - name: Car
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: PathMover, waypoints: [/W0], speed: 5}
      - {type: Traffic}
  - name: First
    components: [{type: BoxCollider}]
  - name: Second
    components: [{type: BoxCollider}]
  - name: Cube
    components: [{type: BoxCollider}]
)");
        frames(1);
    }
    bool paused() { return get<rc::PathMover>("/Car").isPaused(); }
};

TEST_F(TrafficTest, StopsForObstaclesAndStartsWhenTheFirstLeaves) {
    touch("/First", "/Car");
    touch("/Second", "/Car");
    step();
    EXPECT_TRUE(paused());
    // Sampled after the stop, so the exact comparison a second later holds if the car does not
    // creep at all.
    const float z = at("/Car").transform().position().z;
    advance(1.0);
    EXPECT_EQ(at("/Car").transform().position().z, z) << "held with no time limit";
    leave("/First", "/Car");
    step();
    EXPECT_FALSE(paused()) << "starts again though the second obstacle is still there";
    advance(0.5);
    EXPECT_GT(at("/Car").transform().position().z, z);
}

// Both directions need their own setup: Cube enters while the car drives, then leaves while First
// holds the car. An exit rule that ignored names would start the car in the second half.
TEST_F(TrafficTest, CubeNeitherStopsNorStartsTheCar) {
    touch("/Cube", "/Car");
    step();
    EXPECT_FALSE(paused());
    touch("/First", "/Car");
    step();
    ASSERT_TRUE(paused());
    leave("/Cube", "/Car");
    step();
    EXPECT_TRUE(paused());
}

class SceneOnlyScriptsTest : public GameFixture {};

// Checks that the five type names can be loaded from a scene and that three frames of running them
// leave their object active.
TEST_F(SceneOnlyScriptsTest, SceneMayCarryThem) {
    load(R"(
objects:
  - name: Prop
    components:
      - {type: NewBehaviourScript}
      - {type: animationfinish}
      - {type: levelsixnew}
      - {type: level7new}
      - {type: CheckpointsCounter}
)");
    frames(3);
    EXPECT_TRUE(at("/Prop").activeSelf());
    EXPECT_EQ(at("/Prop").components().size(), 5u);
}

}  // namespace
