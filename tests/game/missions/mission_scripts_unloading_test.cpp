// Unloading spots (Level4, Level7, level21), the load shown at start (Level3), the panel
// spot (Level6PB) and the two count completions (Level6, Level9 is with the crusher).

#include <vector>

#include "game/level/door_enable.h"
#include "game/missions/level4.h"
#include "game/missions/level6.h"
#include "game/missions/level7.h"
#include "game/missions/level9.h"
#include "game/vehicles/crusher.h"
#include "game/vehicles/dumper_rocks_counter.h"
#include "platform/physics/driving_controller.h"
#include "platform/ui/image.h"
#include "tests/game/game_fixture.h"

namespace {

// A truck whose bed carries a load with `heaps` heaps (all hidden), its rear trigger, a
// bulldozer blade, a patch holder with four patches and its bar inside a hidden panel, and
// an unloading spot carrying `spot` (a component line using /Truck/Bed/Load), after any
// `extraRoots`.
std::string unloadingScene(int heaps, const std::string& spot, const std::string& extraRoots = "") {
    std::string load;
    // The fourteen spaces place each heap under Load's children in the YAML below. H0, H1 and so
    // on are created in index order, so a heap's number is also its child position.
    for (int h = 0; h < heaps; ++h)
        load += "              - {name: H" + std::to_string(h) + ", active: false}\n";
    // Extra roots come first and are therefore created before the truck and the spot. Text
    // appended to the returned string is created after them, which the test of the last created
    // instance relies on.
    return "\nobjects:\n" + extraRoots + R"(
  - name: Canvas
    children:
      - name: Panel
        active: false
        children:
          - name: Bar
            components: [{type: Image, fillMethod: Horizontal, fillAmount: 0}]
  - name: Holder
    components: [{type: Manager, afterMat: done, progressBar: "/Canvas/Panel/Bar"}]
    children: [{name: P0}, {name: P1}, {name: P2}, {name: P3}]
  - name: Truck
    children:
      - name: Bed
        children:
          - name: Load
            children:
)" + load + R"(
      - name: DumperBackTrigger
        components: [{type: BoxCollider}]
  - name: Hook
    components: [{type: BoxCollider}]
  - name: Other
    components: [{type: BoxCollider}]
  - name: Spot
    components:
      - {type: BoxCollider, isTrigger: true}
      - )" +
           spot + R"(
    children:
      - {name: Particles, active: false}
)";
}

// Both lines fit behind the dash that unloadingScene() leaves open, and both point at the same
// load. They differ in the type and in the field that takes the load, Mud_GO or Rocks_GO.
const char* kLevel4 = "{type: Level4, Mud_GO: /Truck/Bed/Load, mudParticles: /Spot/Particles}";
const char* kLevel7 = "{type: Level7, Rocks_GO: /Truck/Bed/Load, mudParticles: /Spot/Particles}";

class UnloadingTest : public GameFixture {
protected:
    void tiltBed(float degrees) { tilt("/Truck/Bed", degrees); }
    // Writes the bar directly, so a test can pick an exact fill without working any patches.
    void setFill(float f) { get<rc::Image>("/Canvas/Panel/Bar").setFillAmount(f); }
    // Reads each heap's own switch, not its visibility in the hierarchy, so a hidden parent would
    // not look like a hidden heap.
    std::vector<bool> heaps(int n) {
        std::vector<bool> out;
        for (int h = 0; h < n; ++h)
            out.push_back(at("/Truck/Bed/Load/H" + std::to_string(h)).activeSelf());
        return out;
    }
    bool particles() { return at("/Spot/Particles").activeSelf(); }
};

// Which heap a stay of the rear trigger hides at a given bar fill; the bands include both
// ends and a fill in a gap between bands hides nothing.
struct BandCase {
    float fill;
    // Stands for the one heap that differs from the all-shown start. A case describes a single
    // stay at a fixed fill, not the heaps hidden on the way there.
    int hidden;  // heap index, or -1 for none
};

class Level4BandTest : public UnloadingTest, public ::testing::WithParamInterface<BandCase> {};

// Every case loads its own scene and jumps straight to one fill. The bar never passes through the
// lower bands, so at fill 0.75 just H1 is hidden while H3 and H2 stay shown.
TEST_P(Level4BandTest, StayHidesTheHeapOfTheBand) {
    playLevel(5);
    load(unloadingScene(4, kLevel4));
    frames(1);
    ASSERT_EQ(heaps(4), (std::vector<bool>{true, true, true, true}));  // loaded at start
    setFill(GetParam().fill);
    tiltBed(30);
    touch("/Truck/DumperBackTrigger", "/Spot");
    step();
    std::vector<bool> expected{true, true, true, true};
    // The guard matters: -1 is no valid index, and for those cases the expectation must stay all
    // shown.
    if (GetParam().hidden >= 0) expected[GetParam().hidden] = false;
    EXPECT_EQ(heaps(4), expected) << "fill " << GetParam().fill;
}

// The bands are 0.25 to 0.49 for H3, 0.5 to 0.74 for H2, 0.75 to 0.99 for H1, and 1.0 for H0. The
// cases test their ends, and 0.495 and 0.745 fall into the gaps between them.
INSTANTIATE_TEST_SUITE_P(Bands, Level4BandTest,
                         ::testing::Values(BandCase{0.0f, -1}, BandCase{0.24f, -1},
                                           BandCase{0.25f, 3}, BandCase{0.49f, 3},
                                           BandCase{0.495f, -1}, BandCase{0.5f, 2},
                                           BandCase{0.74f, 2}, BandCase{0.745f, -1},
                                           BandCase{0.75f, 1}, BandCase{0.99f, 1},
                                           BandCase{1.0f, 0}));

class Level7BandTest : public UnloadingTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Level7BandTest, StayHidesTheHeapOfTheBand) {
    playLevel(6);
    load(unloadingScene(5, kLevel7));
    // The scene creates the heaps inactive. Switching them on by hand gives the bands something to
    // hide, whatever the spot does with single heaps at its start.
    for (int h = 0; h < 5; ++h) at("/Truck/Bed/Load/H" + std::to_string(h)).setActive(true);
    frames(1);
    setFill(GetParam().fill);
    tiltBed(25);
    touch("/Truck/DumperBackTrigger", "/Spot");
    step();
    std::vector<bool> expected(5, true);
    if (GetParam().hidden >= 0) expected[GetParam().hidden] = false;
    EXPECT_EQ(heaps(5), expected) << "fill " << GetParam().fill;
}

INSTANTIATE_TEST_SUITE_P(Bands, Level7BandTest,
                         ::testing::Values(BandCase{0.19f, -1}, BandCase{0.2f, 4},
                                           BandCase{0.39f, 4}, BandCase{0.395f, -1},
                                           BandCase{0.4f, 3}, BandCase{0.59f, 3}, BandCase{0.6f, 2},
                                           BandCase{0.79f, 2}, BandCase{0.8f, 1},
                                           BandCase{0.99f, 1}, BandCase{0.995f, -1},
                                           BandCase{1.0f, 0}));

// Level 1 uses a coarser split than level 5 with the same component: half a bar hides H2 and a
// full bar H0, while H1 and H3 are left shown. The contact is made once and the bar changes during
// the stay, so each step judges the fill anew.
TEST_F(UnloadingTest, Level4TwoPatchesHideHeapsTwoAndZeroAsTheBarFills) {
    playLevel(1);
    load(unloadingScene(4, kLevel4));
    frames(1);
    tiltBed(30);
    touch("/Truck/DumperBackTrigger", "/Spot");
    step();
    EXPECT_TRUE(active("/Canvas/Panel"));
    setFill(0.5f);
    step();
    EXPECT_EQ(heaps(4), (std::vector<bool>{true, true, false, true}));
    setFill(1.0f);
    step();
    EXPECT_EQ(heaps(4), (std::vector<bool>{false, true, false, true}));
    // The bed is still at 30 degrees here, so the effect goes off because the trigger left and not
    // because of the tilt.
    leave("/Truck/DumperBackTrigger", "/Spot");
    step();
    EXPECT_FALSE(active("/Canvas/Panel"));
    EXPECT_FALSE(particles());
}

// One contact lasts through all the tilts, so each step shows the rule being applied again. The
// limit lies between 19 and 21 degrees. Angles are read in the range 0 to 360, which is why half a
// degree below level lands far above that limit.
TEST_F(UnloadingTest, Level4PourRuleFollowsTheBedAndTheBlade) {
    playLevel(1);
    load(unloadingScene(4, kLevel4));
    frames(1);
    touch("/Truck/DumperBackTrigger", "/Spot");
    tiltBed(0);
    step();
    EXPECT_FALSE(particles()) << "bed down";
    tiltBed(19);
    step();
    EXPECT_FALSE(particles()) << "19 degrees is not tipped";
    tiltBed(21);
    step();
    EXPECT_TRUE(particles()) << "21 degrees is tipped";
    tiltBed(-0.5f);  // resting slightly below level reads 359.5
    step();
    EXPECT_TRUE(particles()) << "359.5 degrees counts as tipped";
    tiltBed(10);
    step();
    EXPECT_FALSE(particles());

    // The blade keeps the effect on with the bed down, though the rear trigger turns it off
    // in the same step.
    touch("/Hook", "/Spot");
    step();
    // Several more stays follow, so the effect is shown to hold and not just to flash on when the
    // blade enters.
    advance(0.2);
    EXPECT_TRUE(particles());
    leave("/Hook", "/Spot");
    step();
    EXPECT_FALSE(particles()) << "the blade leaving hides the effect";
}

TEST_F(UnloadingTest, Level4InLevelsZeroAndTwentyOnlyPours) {
    for (int level : {0, 20}) {
        SCOPED_TRACE(level);
        playLevel(level);
        load(unloadingScene(4, kLevel4));
        frames(1);
        EXPECT_EQ(heaps(4), (std::vector<bool>{false, false, false, false})) << "no heaps at start";
        // Start leaves the heaps off in these levels, so they are switched on by hand. With the
        // full bar set next, the banding of level 5 would hide H0; here all four must survive.
        for (int h = 0; h < 4; ++h) at("/Truck/Bed/Load/H" + std::to_string(h)).setActive(true);
        setFill(1.0f);
        tiltBed(30);
        touch("/Truck/DumperBackTrigger", "/Spot");
        step();
        EXPECT_FALSE(active("/Canvas/Panel")) << "panel never shown";
        EXPECT_EQ(heaps(4), (std::vector<bool>{true, true, true, true})) << "no heap hidden";
        EXPECT_TRUE(particles()) << "the effect still follows the bed";
        // The spot did not open the panel, so it is opened by hand. Otherwise the check after the
        // exit could not tell a panel left alone from one that was hidden.
        at("/Canvas/Panel").setActive(true);
        leave("/Truck/DumperBackTrigger", "/Spot");
        step();
        EXPECT_TRUE(active("/Canvas/Panel")) << "panel never hidden";
        engine().clearScene();
        frames(1);
    }
}

TEST_F(UnloadingTest, InstancesAreTheLastCreatedAndBoardTheDumpTruck) {
    playLevel(1);
    rc::Object& boarding = engine().createObject("Boarding");
    // The inactive holder keeps the door's own start-up from running, so its instance is assigned
    // by hand below.
    boarding.setActive(false);
    auto& door = boarding.addComponent<game::DoorEnable>();
    // Any value other than 0 would do: the later check for 0 then proves that a write took place.
    door.i = 3;
    game::DoorEnable::instance = door.refAs<game::DoorEnable>();
    // Creation order is the point here. RockSpot comes before the truck and Second comes after
    // Spot, so Level4's instance must be Second although Spot was created with the same component.
    load(unloadingScene(4, kLevel4, R"(
  - name: Rocks
    active: false
    children: [{name: R0}]
  - name: RockSpot
    components: [{type: Level7, Rocks_GO: /Rocks, mudParticles: /Spot/Particles}]
)") + R"(
  - name: Second
    components: [{type: Level4, Mud_GO: /Truck/Bed/Load, mudParticles: /Spot/Particles}]
)");
    EXPECT_EQ(game::Level4::instance.get(), &get<game::Level4>("/Second"));
    EXPECT_EQ(game::Level7::instance.get(), &get<game::Level7>("/RockSpot"));
    EXPECT_TRUE(active("/Rocks")) << "Level7 shows its load when created";
    // The checks above hold right after loading, before a frame has run. The door is checked after
    // this frame.
    frames(1);
    EXPECT_EQ(door.i, 0) << "the boarding button enters the dump truck";
    tiltBed(30);
    EXPECT_TRUE(game::Level4::instance.get()->bedTipped());
}

// Hook enters first and leaves while the rear trigger is still inside, so neither its entry nor
// its exit may touch the panel. The rear trigger then has to do both.
TEST_F(UnloadingTest, Level7PanelAndLeaveOnlyForTheRearTrigger) {
    playLevel(6);
    load(unloadingScene(5, kLevel7));
    frames(1);
    touch("/Hook", "/Spot");
    step();
    EXPECT_FALSE(active("/Canvas/Panel"));
    touch("/Truck/DumperBackTrigger", "/Spot");
    tiltBed(30);
    step();
    EXPECT_TRUE(active("/Canvas/Panel"));
    EXPECT_TRUE(particles());
    leave("/Hook", "/Spot");
    step();
    EXPECT_TRUE(active("/Canvas/Panel"));
    leave("/Truck/DumperBackTrigger", "/Spot");
    step();
    EXPECT_FALSE(active("/Canvas/Panel"));
    EXPECT_FALSE(particles());
}

TEST_F(UnloadingTest, Level21OnlyPours) {
    load(unloadingScene(1,
                        "{type: level21, Mud_GO: /Truck/Bed/Load, mudParticles: /Spot/Particles}"));
    frames(1);
    touch("/Truck/DumperBackTrigger", "/Spot");
    tiltBed(45);
    step();
    EXPECT_TRUE(particles());
    EXPECT_FALSE(active("/Canvas/Panel"));
    touch("/Other", "/Spot");
    // The rear trigger is still inside when Other joins it, so lowering the bed to 5 degrees is
    // tested with two colliders staying at once.
    tiltBed(5);
    step();
    EXPECT_FALSE(particles()) << "bed down: any stay turns the effect off";
}

TEST_F(UnloadingTest, Level6PBHidesThePanelWhenAnyWorkingPartLeaves) {
    load(unloadingScene(1, "{type: Level6PB}"));
    // A second load adds to the existing scene, which is how FW joins the Hook and Spot already
    // there.
    load(R"(
objects:
  - name: FW
    components: [{type: BoxCollider}]
)");
    frames(1);
    touch("/Other", "/Spot");
    step();
    EXPECT_FALSE(active("/Canvas/Panel")) << "not a working part";
    touch("/Hook", "/Spot");
    touch("/FW", "/Spot");
    step();
    EXPECT_TRUE(active("/Canvas/Panel"));
    // The spot keeps no count of the parts inside: the first exit of a working part hides the
    // panel.
    leave("/FW", "/Spot");
    step();
    EXPECT_FALSE(active("/Canvas/Panel")) << "hidden though the blade is still inside";
}

// The fifth heap is the control: four are shown from the front of the list and H4 keeps its
// inactive state.
TEST_F(UnloadingTest, Level3ShowsTheFourHeaps) {
    load(unloadingScene(5, "{type: Level3, MudGO: /Truck/Bed/Load}"));
    frames(1);
    EXPECT_EQ(heaps(5), (std::vector<bool>{true, true, true, true, false}));
}

class Level6Test : public GameFixture {};

// The truck carries all three components, so dmp and drc can name the same object. The contact is
// made with 17 rocks and the count reaches 18 during the stay, which shows that the spot checks on
// stays and needs no new entry.
TEST_F(Level6Test, EighteenRocksAtTheSpotBrakeTheTruckAndSucceedOnce) {
    addController();
    load(R"(
objects:
  - name: Truck
    components: [{type: Dumper}, {type: DrivingController}, {type: DumperRocksCounter}]
    children:
      - name: DumperTrigger
        components: [{type: BoxCollider}]
  - name: Rocks
    active: false
  - name: Spot
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: Level6, dmp: /Truck, drc: /Truck, RocksDumper: /Rocks}
)");
    frames(1);
    EXPECT_TRUE(active("/Rocks"));
    auto& rocks = get<game::DumperRocksCounter>("/Truck");
    auto& drive = get<rc::DrivingController>("/Truck");
    rocks.counter = 17;
    touch("/Truck/DumperTrigger", "/Spot");
    advance(0.5);
    EXPECT_FALSE(succeeded());
    EXPECT_EQ(drive.brakeInput, 0.0f);
    rocks.counter = 18;
    step();
    EXPECT_TRUE(succeeded());
    EXPECT_TRUE(get<game::Level6>("/Spot").flag);
    EXPECT_EQ(drive.brakeInput, 1.0f);
    EXPECT_EQ(drive.handbrakeInput, 1.0f);
    // Releasing the brake by hand exposes a second run: the rocks and the contact are unchanged,
    // so a repeated completion would put the brake back to 1.
    drive.brakeInput = 0;
    step();
    EXPECT_EQ(drive.brakeInput, 0.0f) << "the completion runs once";
}

class Level9Test : public GameFixture {};

// Unlike Level6, this spot judges the count at the moment of entry. Anything enters with 4 rocks
// and is still inside when the count reaches 5, so nothing happens until Another enters.
TEST_F(Level9Test, FiveCrushedRocksWaitForTheNextEntryOfAnyCollider) {
    addController();
    load(R"(
objects:
  - name: Crusher
    components: [{type: Crusher}, {type: DrivingController, speed: 12}]
  - name: Anything
    components: [{type: BoxCollider}]
  - name: Another
    components: [{type: BoxCollider}]
  - name: Spot
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: Level9, cr: /Crusher, counterTarget: 99}
)");
    frames(1);
    auto& spot = get<game::Level9>("/Spot");
    // The scene asks for 99 and the component overwrites it, so a target written in a scene has no
    // effect.
    EXPECT_EQ(spot.counterTarget, 5) << "set before the first frame";
    auto& crusher = get<game::Crusher>("/Crusher");
    crusher.counter = 4;
    touch("/Anything", "/Spot");
    step();
    EXPECT_FALSE(succeeded()) << "4 rocks";
    crusher.counter = 5;
    advance(1.0);
    EXPECT_FALSE(succeeded()) << "staying is not entering";
    touch("/Another", "/Spot");
    step();
    EXPECT_TRUE(succeeded());
    EXPECT_TRUE(spot.flag);
    auto& drive = get<rc::DrivingController>("/Crusher");
    // The scene starts the crusher at speed 12, so a 0 here proves that the completion stopped it.
    EXPECT_EQ(drive.speed, 0.0f);
    EXPECT_EQ(drive.brakeInput, 1.0f);
    EXPECT_EQ(drive.handbrakeInput, 1.0f);
}

}  // namespace
