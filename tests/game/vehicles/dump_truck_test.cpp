// The dump truck's loading volume, its rock count, the dump spot's unloading clock and the
// spreading of the load over a patch area.

#include "game/level/door_enable.h"
#include "game/vehicles/dumper_loading.h"
#include "game/vehicles/dumper_rocks_counter.h"
#include "game/vehicles/dumprocls.h"
#include "game/vehicles/manager.h"
#include "game/vehicles/unload_dumper.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace {

// A target of t shows the loads 0 to t, one more than the number suggests: target 2 shows L0, L1
// and L2. The scene's own target of 5 therefore needs six loads. Stone has no tag, which makes it
// the collider that both scripts must ignore.
const char* kLoadingBed = R"(
objects:
  - name: Volume
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: DumperRocksCounter}
      - {type: DumperLoading, counterTarget: 5}
  - name: Rocks-Dumper
    children:
      - {name: L0, active: false}
      - {name: L1, active: false}
      - {name: L2, active: false}
      - {name: L3, active: false}
      - {name: L4, active: false}
      - {name: L5, active: false}
  - name: Rocks
    children:
      - {name: R, tag: snowyRock, repeat: {count: 4}, components: [{type: BoxCollider}]}
  - name: Stone
    components: [{type: BoxCollider}]
)";

// Drops loose rocks into the volume, where the counting script and the loading script receive the
// same contact.
class LoadingBedTest : public VehicleFixture {
protected:
    // The overlap is forced, so the result does not depend on how a rock would fall, and one step
    // then delivers the contact. Rocks are picked by index because the scene makes all four from
    // one repeated entry.
    void drop(size_t rock) {
        rc::Object& r = *at("/Rocks").child(rock);
        engine().system<rc::PhysicsWorld>().forceOverlap(at("/Volume"), r);
        steps(1);
    }
};

// The scene asks for 5 each time. Levels 4 and 6 replace that with 3 and level 11 with 2, while
// levels 0 and 12 keep it. The value is read after one frame, once the script has had its start.
TEST_F(LoadingBedTest, TheLevelSetsHowManyLoadsFillTheBed) {
    struct Case {
        int level, target;
    } cases[] = {{4, 3}, {6, 3}, {11, 2}, {0, 5}, {12, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        freshScene();
        playLevel(c.level);
        load(kLoadingBed);
        frames(1);
        EXPECT_EQ(get<game::DumperLoading>("/Volume").counterTarget, c.target);
    }
}

TEST_F(LoadingBedTest, RocksShowTheNextLoadUpToTheTargetAndThenTheLastOneAgain) {
    playLevel(11);
    load(kLoadingBed);
    frames(1);
    auto& bed = get<game::DumperLoading>("/Volume");
    // With target 2, three drops show L0, L1 and L2 and num ends at 2. The fourth drop shows L2
    // again, so num must not pass the target or L3 would appear.
    for (size_t k = 0; k < 3; ++k) drop(k);
    EXPECT_FALSE(at("/Rocks").child(0)->activeSelf());
    EXPECT_TRUE(active("/Rocks-Dumper/L0"));
    EXPECT_TRUE(active("/Rocks-Dumper/L1"));
    EXPECT_TRUE(active("/Rocks-Dumper/L2"));
    EXPECT_FALSE(active("/Rocks-Dumper/L3"));
    EXPECT_EQ(bed.num, 2);
    drop(3);
    EXPECT_EQ(bed.num, 2);
    EXPECT_FALSE(active("/Rocks-Dumper/L3"));
    // A full bed does not end the mission by itself.
    EXPECT_FALSE(succeeded());
    // Anything but a loose rock is ignored by both scripts.
    touch("/Volume", "/Stone");
    steps(2);
    EXPECT_TRUE(active("/Stone"));
    // The counter has no upper limit at the target: it holds all four rocks although num stopped
    // at 2, and the stone added nothing.
    EXPECT_EQ(get<game::DumperRocksCounter>("/Volume").counter, 4);
}

TEST_F(LoadingBedTest, ARockCountsAgainEachTimeItFallsBackIn) {
    load(kLoadingBed);
    frames(1);
    // The loading script hides a rock once it has landed, so the same rock could not fall in
    // again. With that script off, only the counter reacts.
    get<game::DumperLoading>("/Volume").setEnabled(false);  // keep the rock in play
    rc::Object& rock = *at("/Rocks").child(0);
    auto& world = engine().system<rc::PhysicsWorld>();
    // Lying inside for three steps adds nothing. Only a new entry counts, so three entries make 3.
    for (int i = 0; i < 3; ++i) {
        world.forceOverlap(at("/Volume"), rock);
        steps(3);
        world.endOverlap(at("/Volume"), rock);
        steps(1);
    }
    EXPECT_EQ(get<game::DumperRocksCounter>("/Volume").counter, 3);
}

// A truck with its bed, mud load (four heaps), rear trigger and wheels; a dump spot with
// its ground heap, bar and particles.
const char* kDumpSpot = R"(
objects:
  - name: Truck
    components: [{type: Rigidbody}]
    children:
      - name: Bed
        children:
          - name: Load
            children:
              - {name: H0, active: false}
              - {name: H1, active: false}
              - {name: H2, active: false}
              - {name: H3, active: false}
      - name: DumperBackTrigger
        components: [{type: BoxCollider, isTrigger: true}]
      - name: Wheels
        components: [{type: BoxCollider}]
  - name: Spot
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: UnloadDumper, Mud_GO: /Truck/Bed/Load, unloadedMud_GO: /Ground, mudParticles: /Pour, parkingBar: /Frame/Bar, parkTime: 20}
  - name: Ground
    children:
      - {name: G0, active: false}
      - {name: G1, active: false}
      - {name: G2, active: false}
      - {name: G3, active: false}
  - {name: Pour, active: false}
  - name: Frame
    active: false
    children:
      - name: Bar
        components: [{type: Image, fillMethod: Horizontal, fillAmount: 0}]
)";

// Works the dump spot with a truck whose bed angle and rear trigger are set by hand, so each
// condition for unloading can be changed alone.
class DumpSpotTest : public VehicleFixture {
protected:
    // The scene loads all four heaps hidden. The frame gives the spot's script its start, in which
    // it fills the bed, and the tests rely on that full bed.
    void SetUp() override {
        load(kDumpSpot);
        frames(1);
    }
    game::UnloadDumper& spot() { return get<game::UnloadDumper>("/Spot"); }
    void bed(float degrees) { tilt("/Truck/Bed", degrees); }
    bool heap(int k) { return active("/Truck/Bed/Load/H" + std::to_string(k)); }
    bool ground(int k) { return active("/Ground/G" + std::to_string(k)); }
};

TEST_F(DumpSpotTest, TheBedStartsFullAndCountsAsTippedFromTwentyDegrees) {
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(heap(k));
    // Twenty degrees is included and 19.9 is not. The slightly negative tilt counts as tipped
    // because Euler angles read back from 0 to 360: -0.5 becomes 359.5, which is above 20.
    struct Case {
        float tilt;
        bool runs;
    } cases[] = {{20, true}, {19.9f, false}, {45, true}, {-0.5f, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        bed(c.tilt);
        touch("/Spot", "/Truck/DumperBackTrigger");
        steps(3);
        EXPECT_EQ(spot().parkFlag, c.runs);
        EXPECT_EQ(active("/Frame"), c.runs);
        EXPECT_EQ(active("/Pour"), c.runs);
        // Leaving clears parkFlag and hides the bar even with the bed still tipped, so every case
        // starts from a stopped clock.
        leave("/Spot", "/Truck/DumperBackTrigger");
        steps(1);
        EXPECT_FALSE(spot().parkFlag);
        EXPECT_FALSE(active("/Frame"));
    }
}

TEST_F(DumpSpotTest, TheClockResumesWhereItStoppedAfterLeaving) {
    bed(30);
    touch("/Spot", "/Truck/DumperBackTrigger");
    advance(7);
    leave("/Spot", "/Truck/DumperBackTrigger");
    steps(1);
    const float stopped = spot().time;
    // After 7 of the 20 seconds one heap has moved. The bed empties from its highest index while
    // the ground fills from its lowest, so H3 goes as G0 appears.
    EXPECT_NEAR(stopped, 7, 0.05);
    EXPECT_FALSE(heap(3));
    EXPECT_TRUE(ground(0));
    EXPECT_TRUE(heap(2));
    // The bed stays tipped during these three seconds, so only the truck being away keeps the
    // clock still.
    advance(3);
    EXPECT_FLOAT_EQ(spot().time, stopped);
    touch("/Spot", "/Truck/DumperBackTrigger");
    advance(1);
    EXPECT_NEAR(spot().time, stopped + 1, 0.05);
    // The bar shows time divided by parkTime. About 8 s of 20 gives roughly 0.4, which also shows
    // that coming back did not restart the clock.
    EXPECT_NEAR(get<rc::Image>("/Frame/Bar").fillAmount(), spot().time / 20, 1e-4);
}

// Heaps move at fixed times and not at shares of parkTime. When the clock ends at 12 s, two of the
// four have moved: H3 and H2 are gone, G0 and G1 are shown, and the mission still succeeds.
TEST_F(DumpSpotTest, AShortParkTimeEndsWithPartOfTheLoadStillInTheBed) {
    spot().parkTime = 12;
    bed(30);
    touch("/Spot", "/Truck/DumperBackTrigger");
    // Stops just short of the 12 s, so the next 0.2 s has to contain the end.
    advance(11.9);
    EXPECT_FALSE(succeeded());
    advance(0.2);
    EXPECT_TRUE(succeeded());
    EXPECT_TRUE(spot().lvlCompleteFlag);
    EXPECT_FALSE(heap(3));
    EXPECT_FALSE(heap(2));
    EXPECT_TRUE(heap(1));
    EXPECT_TRUE(heap(0));
    EXPECT_TRUE(ground(0) && ground(1) && !ground(2));
    // Success makes the truck's body kinematic, so forces no longer move it, and the pouring stops
    // too.
    EXPECT_TRUE(get<rc::Rigidbody>("/Truck").isKinematic);
    EXPECT_FALSE(active("/Pour"));
    // With a new controller succeeded() reads false until something reports again. The truck is
    // still in place with its bed tipped, so a second report would show up here.
    addController();
    advance(1);
    EXPECT_FALSE(succeeded());
}

// Both colliders are inside the spot throughout. While the bed is at 30 degrees the wheels do not
// disturb the clock. At 10 degrees, below the limit of 20, it stops although the rear trigger has
// not left.
TEST_F(DumpSpotTest, OtherCollidersStopTheClockOnlyWithTheBedDown) {
    bed(30);
    touch("/Spot", "/Truck/DumperBackTrigger");
    touch("/Spot", "/Truck/Wheels");
    advance(1);
    EXPECT_TRUE(spot().parkFlag);
    EXPECT_NEAR(spot().time, 1, 0.05);
    bed(10);
    steps(2);
    EXPECT_FALSE(spot().parkFlag);
    EXPECT_FALSE(active("/Frame"));
    const float t = spot().time;
    advance(1);
    EXPECT_FLOAT_EQ(spot().time, t);
}

// A patch holder with a bar in a panel, and a patch area with a seven-heap load.
const char* kSpreadArea = R"(
objects:
  - name: Panel
    active: false
    children:
      - name: Bar
        components: [{type: Image, fillMethod: Horizontal, fillAmount: 0}]
  - name: Holder
    components: [{type: Manager, progressBar: /Panel/Bar}]
    children: [{name: P0}]
  - name: Truck
    children:
      - name: Bed
        children:
          - name: Load
            children:
              - {name: H, repeat: {count: 7}}
      - name: DumperBackTrigger
        components: [{type: BoxCollider, isTrigger: true}]
      - name: Wheels
        components: [{type: BoxCollider}]
  - name: Area
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: dumprocls, Mud_GO: /Truck/Bed/Load, mudParticles: /Pour}
  - {name: Pour, active: false}
)";

class SpreadAreaTest : public VehicleFixture {};

// A rising fill hides heaps from the last index to the first, one band each. Fill 0.24 still hides
// heap 6 and 0.25 hides heap 5, but 0.245 falls between the bands and hides none. Not every
// boundary has such a gap: 0.54 belongs to heap 4 and 0.545 already to heap 3.
TEST_F(SpreadAreaTest, TheBarFillHidesOneHeapByItsBandAndTheGapsHideNone) {
    struct Case {
        float fill;
        int heap;  // -1: none
    } cases[] = {{0.1f, -1},   {0.14f, 6},  {0.24f, 6},  {0.245f, -1}, {0.25f, 5},  {0.44f, 5},
                 {0.445f, -1}, {0.45f, 4},  {0.495f, 4}, {0.54f, 4},   {0.545f, 3}, {0.64f, 3},
                 {0.65f, 2},   {0.745f, 2}, {0.85f, 1},  {0.99f, 1},   {1.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        // Each fill gets a new scene, so a heap hidden by an earlier case cannot be mistaken for
        // this one's.
        engine().clearScene();
        addController();
        load(kSpreadArea);
        frames(1);
        // Set before the contact, because the area acts on the fill while the rear trigger is
        // inside.
        get<rc::Image>("/Panel/Bar").setFillAmount(c.fill);
        // Heaps 4..6 start shown too, so every band shows.
        for (size_t k = 4; k < 7; ++k) at("/Truck/Bed/Load").child(k)->setActive(true);
        touch("/Area", "/Truck/DumperBackTrigger");
        steps(2);
        // Exactly one heap may be hidden. A case with -1 matches no index, so there all seven must
        // be shown.
        for (size_t k = 0; k < 7; ++k)
            EXPECT_EQ(at("/Truck/Bed/Load").child(k)->activeSelf(), static_cast<int>(k) != c.heap)
                << k;
    }
}

TEST_F(SpreadAreaTest, TheRearTriggerShowsThePanelAndTheTippedBedPours) {
    // The instance has to exist before the area loads, since starting the area sets its i back to
    // 0. The 4 is only there to make that change visible.
    rc::Object& door = engine().createObject("Door");
    door.setActive(false);
    auto& boarding = door.addComponent<game::DoorEnable>();
    boarding.i = 4;
    game::DoorEnable::instance = boarding.refAs<game::DoorEnable>();
    load(kSpreadArea);
    frames(1);
    EXPECT_EQ(boarding.i, 0);
    for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(at("/Truck/Bed/Load").child(k)->activeSelf());

    touch("/Area", "/Truck/DumperBackTrigger");
    steps(2);
    EXPECT_TRUE(active("/Panel"));
    // The panel needs just the rear trigger, while pouring also needs the bed tipped. The tilt to
    // 25 degrees supplies that without a new contact.
    EXPECT_FALSE(active("/Pour"));
    tilt("/Truck/Bed", 25);
    steps(1);
    EXPECT_TRUE(active("/Pour"));
    // The wheels staying inside do not stop the pour while the bed is tipped.
    touch("/Area", "/Truck/Wheels");
    steps(2);
    EXPECT_TRUE(active("/Pour"));
    // The bed is still tipped and the wheels are still inside, so it is the rear trigger leaving
    // that ends both the pour and the panel.
    leave("/Area", "/Truck/DumperBackTrigger");
    steps(1);
    EXPECT_FALSE(active("/Panel"));
    EXPECT_FALSE(active("/Pour"));
}

// Without a Manager there is no progress bar to read. The area must still pour, and with no fill
// to choose a band it leaves the heap in place. The scene loads the bed at 30 degrees, so no tilt
// call is needed.
TEST_F(SpreadAreaTest, WithoutAPatchHolderTheAreaOnlyPours) {
    load(R"(
objects:
  - name: Truck
    children:
      - name: Bed
        rotation: [0, 0, 30]
        children:
          - name: Load
            children: [{name: H0}]
      - name: DumperBackTrigger
        components: [{type: BoxCollider, isTrigger: true}]
  - name: Area
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: dumprocls, Mud_GO: /Truck/Bed/Load, mudParticles: /Pour}
  - {name: Pour, active: false}
)");
    frames(1);
    touch("/Area", "/Truck/DumperBackTrigger");
    steps(3);
    EXPECT_TRUE(active("/Pour"));
    EXPECT_TRUE(active("/Truck/Bed/Load/H0"));
}

}  // namespace
