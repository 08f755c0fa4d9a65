/*
 * Takes an excavator bucket through pick-ups and drops and checks what each level's stages show,
 * hide, dim and report. A pick-up loads the bucket and opens the drop zone; a drop then runs the
 * step chosen by the level's counter and raises that counter by one. A table checks single steps
 * by setting the counter first, while the longer tests go through whole sequences and their
 * timers. The level index and the mud flag are static and outlive a scene, so they must be set
 * before a scene is built.
 */
#include "game/missions/newexcavator.h"

#include <cmath>
#include <vector>

#include "game/missions/controlswitinginpark.h"
#include "platform/anim/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/services/navigation_hud.h"
#include "platform/ui/canvas.h"
#include "tests/game/game_fixture.h"

namespace {

// One excavator with its bucket, a drop zone per level, pick-ups, and every object the
// stages switch. Stage objects start inactive, except the ones a stage hides.
const std::string kScene = R"(
objects:
  - name: Gravel
    tag: gravell
    components: [{type: BoxCollider, isTrigger: true}]
  - name: Gravel2
    tag: gravell
    components: [{type: BoxCollider, isTrigger: true}]
  - name: Mud
    tag: mud
    components: [{type: BoxCollider, isTrigger: true}]
  - name: Zones
    children:
      - {name: Z5, tag: detector, active: false, components: [{type: BoxCollider}], children: [{name: Heap}]}
      - {name: Z6, tag: detector, active: false, components: [{type: BoxCollider}], children: [{name: Heap}]}
      - {name: Z7, tag: detector, active: false, components: [{type: BoxCollider}], children: [{name: Heap}]}
      - {name: Z8, tag: detector, active: false, components: [{type: BoxCollider}], children: [{name: Heap}]}
      - {name: Z16, tag: detector, active: false, components: [{type: BoxCollider}], children: [{name: Heap}]}
      - {name: Z19, tag: detector, active: false, components: [{type: BoxCollider}], children: [{name: Heap}]}
      - {name: Z20, tag: detector, active: false, components: [{type: BoxCollider}], children: [{name: Heap}]}
  - name: Stage
    children:
      - name: excacvator
        children:
          - name: Bucket
            components:
              - {type: BoxCollider, isTrigger: true}
              - type: newexcavator
                detector: /Zones/Z5
                detecctorseven: /Zones/Z6
                detecctoreight: /Zones/Z7
                detecctornine: /Zones/Z8
                detecctor17: /Zones/Z16
                detecctor20: /Zones/Z19
                detecctor21: /Zones/Z20
                left: /Canvas/left
                right: /Canvas/right
                ThirdPerson: /Stage/ThirdPerson
                TPSCAM: /Stage/TPSCAM
                tpscanvas: /Stage/tpscanvas
                drvcanvas: /Canvas
                DRVCAN: /Canvas
                excacvator: /Stage/excacvator
                dummyexcav: /Stage/dummyexcav
                dumperorignl: /Stage/dumperorignl
                thismission: /Stage/thismission
                newmissionlevelseven: /Stage/newmissionlevelseven
                mud7: /Stage/mud7
                mud: /Stage/mud
                folklifter: /Stage/folklifter
                carlevel8: /Stage/carlevel8
                lvlcurrnt: /Stage/lvlcurrnt
                cameraanim: /Stage/cameraanim
                nextmission: /Stage/nextmission
                dimingpanel: /Stage/dimingpanel
                rock1: /Stage/rock1
                rock2: /Stage/rock2
                rock3: /Stage/rock3
                rock4: /Stage/rock4
                rock117: /Stage/rock117
                rock217: /Stage/rock217
                rock317: /Stage/rock317
                wastebag1: /Stage/wastebag1
                wastebag2: /Stage/wastebag2
                nextmission17: /Stage/nextmission17
                cam17: /Stage/cam17
            children:
              - {name: Load0, active: false}
              - name: Dust
                active: false
                components: [{type: ParticleSystem, playOnAwake: false}]
              - {name: Load2, active: false}
              - {name: Load3, active: false}
              - {name: Load4, active: false}
              - {name: Load5, active: false}
      - {name: ThirdPerson, active: false}
      - {name: TPSCAM, active: false}
      - {name: tpscanvas, active: false, children: [{name: Controls, active: false}]}
      - {name: dummyexcav, active: false}
      - {name: dumperorignl, active: false, components: [{type: NavigationHud}]}
      - {name: thismission}
      - {name: newmissionlevelseven, active: false}
      - {name: mud7, active: false}
      - {name: mud, components: [{type: BoxCollider, enabled: false}]}
      - {name: folklifter, components: [{type: NavigationHud}]}
      - {name: carlevel8, active: false}
      - {name: lvlcurrnt}
      - {name: cameraanim, active: false}
      - {name: nextmission, active: false}
      - {name: dimingpanel, active: false}
      - {name: rock1, active: false}
      - {name: rock2, active: false}
      - {name: rock3, active: false}
      - {name: rock4, active: false}
      - {name: rock117, active: false}
      - {name: rock217, active: false}
      - {name: rock317, active: false}
      - {name: wastebag1, active: false}
      - {name: wastebag2, active: false}
      - {name: nextmission17, active: false}
      - {name: cam17}
  - name: Canvas
    components: [{type: Canvas}]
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

// The bucket sits below the excavator, so stages that hide the excavator take the bucket out of
// play with it. Its component can still be looked up by path while hidden, and the tests read
// counters that way.
const char* kBucket = "/Stage/excacvator/Bucket";

// Zones are named by level index, while the component's fields count one higher: Z6 is wired to
// detecctorseven and Z16 to detecctor17. Zones exist for 5, 6, 7, 8, 16, 19 and 20.
std::string zoneOf(int level) {
    return "/Zones/Z" + std::to_string(level);
}

// Returns a reference, so a test can set the counter as well as read it. The field names are one
// above the level index, as with level 5 and countsix. Level 20 and any index without a counter of
// its own fall through to count21, so pass a level that has a zone.
int& counterOf(game::newexcavator& e, int level) {
    switch (level) {
        case 5:
            return e.countsix;
        case 6:
            return e.countseven;
        case 7:
            return e.counteightr;
        case 8:
            return e.countnine;
        case 16:
            return e.count17;
        case 19:
            return e.count20;
        default:
            return e.count21;
    }
}

// Compares plain components and does not wrap angles: 359 and -1 count as different. Expected
// Euler angles must therefore be written in the 0 to 360 form in which they are read back.
bool near(rc::Vec3 a, rc::Vec3 b, float eps = 1e-2f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

class ExcavatorStages : public GameFixture {
protected:
    /// `more` adds root objects (YAML list items) that may refer into the scene.
    void build(int level, const std::string& more = "") {
        // The index, the controller and the hint panel have to be in place before the scene's
        // scripts start, because start-up already depends on the level, as the steering images
        // show. The frame at the end runs that start-up.
        playLevel(level);
        addController();
        addHints();
        load(kScene + more);
        frames(1);
    }
    game::newexcavator& bucket() { return get<game::newexcavator>(kBucket); }
    /// Picks up the first gravel pile and drops it at the level's zone.
    void loadAndDrop(int level, const std::string& pile = "/Gravel") {
        // A pick-up hides the pile, so it is shown again here. Without this a second call would
        // find nothing to load.
        at(pile).setActive(true);
        contact(kBucket, pile);
        // Needs no preparation, since the pick-up has just opened the zone. dropAt() skips the
        // pick-up and has to open it by hand.
        contact(kBucket, zoneOf(level));
    }
    /// A drop that finds the counter at `c`.
    void dropAt(int level, int c) {
        // Stands in for the earlier drops and for the pick-up: the counter selects the step, the
        // flag makes the bucket count as loaded, and the zone is opened. The side effects of
        // earlier steps are missing, so a test that needs them must use loadAndDrop().
        counterOf(bucket(), level) = c;
        bucket().gravel = true;
        at(zoneOf(level)).setActive(true);
        contact(kBucket, zoneOf(level));
    }
    rc::Vec3 heapScale(int level) { return at(zoneOf(level) + "/Heap").transform().localScale(); }
};

// ---- The stage table: what a drop does for each level and counter value. ----

struct StageRow {
    int level;
    // The counter before the drop, so 0 is the first drop. The test expects c + 1 afterwards, even
    // for rows in which nothing else happens.
    int c;
    bool success;
    // Names below /Stage. Objects that are not listed are not checked, so an empty list does not
    // prove that nothing was shown.
    std::vector<const char*> shown;  // objects the step activates
    // The default of 1, 1, 1 is the untouched scale, so rows that leave it out also check that the
    // step does not resize the heap.
    rc::Vec3 heap{1, 1, 1};          // the heap's scale a second later
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the row in a failure
// message.
void PrintTo(const StageRow& r, std::ostream* os) {
    *os << "level " << r.level << " c " << r.c;
}

class ExcavatorStageTable : public ExcavatorStages,
                            public ::testing::WithParamInterface<StageRow> {};

TEST_P(ExcavatorStageTable, DropRunsTheStepOfItsCounterValue) {
    const StageRow& row = GetParam();
    build(row.level);
    dropAt(row.level, row.c);
    // The heap grows over time, so its final scale can be compared just after the animation has
    // ended.
    advance(1.1);

    EXPECT_EQ(succeeded(), row.success);
    for (const char* name : row.shown) EXPECT_TRUE(active(std::string("/Stage/") + name)) << name;
    EXPECT_TRUE(near(heapScale(row.level), row.heap)) << "heap " << heapScale(row.level).x;
    EXPECT_EQ(counterOf(bucket(), row.level), row.c + 1);
}

// A level wins on the drop that finds its last step: counter 3 in levels 5, 7 and 8, 4 in level
// 16, and 2 in levels 19 and 20. Rows one past the win, such as level 5 with 4, check that a later
// drop reports nothing. Level 6 has no winning row, because its third drop hands over to the dump
// truck.
INSTANTIATE_TEST_SUITE_P(
    Levels, ExcavatorStageTable,
    ::testing::Values(
        StageRow{5, 0, false, {}}, StageRow{5, 2, false, {}}, StageRow{5, 3, true, {}},
        StageRow{5, 4, false, {}}, StageRow{6, 0, false, {}, {100.8f, 68.9f, 64.2f}},
        StageRow{6, 1, false, {}, {129.7857f, 126.4605f, 76.69293f}},
        StageRow{6, 2, false, {"newmissionlevelseven", "mud7"}, {162.6776f, 183.7242f, 77.21703f}},
        StageRow{6, 3, false, {}}, StageRow{7, 0, false, {}},
        StageRow{7, 1, false, {"carlevel8", "cameraanim"}}, StageRow{7, 2, false, {}},
        StageRow{7, 3, true, {}}, StageRow{8, 0, false, {"rock1"}},
        StageRow{8, 1, false, {"rock2"}}, StageRow{8, 2, false, {"rock3"}},
        StageRow{8, 3, true, {"rock4"}}, StageRow{8, 4, false, {}},
        StageRow{16, 0, false, {"rock117"}}, StageRow{16, 1, false, {"rock217"}},
        StageRow{16, 2, false, {"rock317"}}, StageRow{16, 3, false, {"wastebag1"}},
        StageRow{16, 4, true, {"wastebag2"}}, StageRow{16, 5, false, {}},
        StageRow{19, 0, false, {}, {100.8f, 68.9f, 64.2f}},
        StageRow{19, 1, false, {}, {129.7857f, 126.4605f, 76.69293f}},
        StageRow{19, 2, true, {}, {162.6776f, 183.7242f, 77.21703f}},
        StageRow{20, 0, false, {}, {75.8f, 20.9f, 75.2f}},
        StageRow{20, 1, false, {}, {150.7857f, 35.4605f, 150.69293f}},
        StageRow{20, 2, true, {}, {200.6776f, 55.7242f, 200.21703f}}, StageRow{20, 3, false, {}}));

// ---- Pick-up and drop. ----

TEST_F(ExcavatorStages, PickUpHidesThePileShowsTheLoadAndOpensTheZone) {
    build(6);
    contact(kBucket, "/Gravel");
    EXPECT_TRUE(bucket().gravel);
    EXPECT_FALSE(active("/Gravel"));
    EXPECT_TRUE(active("/Zones/Z6"));
    EXPECT_TRUE(active(std::string(kBucket) + "/Load2"));
    EXPECT_FALSE(active(std::string(kBucket) + "/Dust")) << "only level 5 raises dust on pick-up";
    // Gives the bucket time to finish its turn. The pick-up ends at 300 degrees about z, and a
    // drop ends at 73.
    advance(0.6);
    EXPECT_TRUE(near(at(kBucket).transform().localEulerAngles(), {7.999995f, 359, 300}));
}

// The bucket holds one load at a time. Gravel2 carries the same tag as the first pile, so it stays
// because the bucket is full and not because it is the wrong kind.
TEST_F(ExcavatorStages, LoadedBucketLeavesASecondPileInPlace) {
    build(8);
    contact(kBucket, "/Gravel");
    contact(kBucket, "/Gravel2");
    EXPECT_TRUE(active("/Gravel2"));
    EXPECT_TRUE(active(std::string(kBucket) + "/Load3"));
}

TEST_F(ExcavatorStages, EmptyBucketAtTheZoneDoesNothing) {
    build(5);
    // No pick-up has opened the zone, so it is opened by hand. Otherwise the test would pass
    // merely because the zone was inactive.
    at("/Zones/Z5").setActive(true);
    contact(kBucket, "/Zones/Z5");
    advance(0.6);
    EXPECT_EQ(bucket().countsix, 0);
    EXPECT_FALSE(active(std::string(kBucket) + "/Dust"));
    EXPECT_TRUE(near(at(kBucket).transform().localEulerAngles(), {0, 0, 0}));
}

TEST_F(ExcavatorStages, DropEmptiesTheBucketWithDustAndTurnsIt) {
    build(5);
    contact(kBucket, "/Gravel");
    EXPECT_TRUE(active(std::string(kBucket) + "/Dust")) << "level 5 raises dust on pick-up";
    // The pick-up already raised the dust in this level. Switching it off first means that the
    // playing particles below can come from the drop alone.
    at(std::string(kBucket) + "/Dust").setActive(false);
    contact(kBucket, "/Zones/Z5");
    EXPECT_FALSE(bucket().gravel);
    EXPECT_FALSE(active(std::string(kBucket) + "/Load0"));
    EXPECT_TRUE(get<rc::ParticleSystem>(std::string(kBucket) + "/Dust").isPlaying());
    EXPECT_EQ(bucket().countsix, 1);
    advance(0.6);
    EXPECT_TRUE(near(at(kBucket).transform().localEulerAngles(), {7.999995f, 359, 73}));
}

// Mud and gravel have separate load objects, Load5 and Load4, but share the zone and the counter.
// The mud drop brings rock117 and the gravel drop rock217, so the step depends on the count and
// not on what was carried.
TEST_F(ExcavatorStages, LevelSixteenTakesMudAndGravelAndDropsWithoutDust) {
    build(16);
    const std::string mudLoad = std::string(kBucket) + "/Load5";
    const std::string gravelLoad = std::string(kBucket) + "/Load4";

    contact(kBucket, "/Mud");
    EXPECT_TRUE(active(mudLoad));
    EXPECT_FALSE(active(gravelLoad));
    contact(kBucket, "/Zones/Z16");
    EXPECT_FALSE(active(mudLoad));

    contact(kBucket, "/Gravel");
    EXPECT_TRUE(active(gravelLoad));
    EXPECT_FALSE(active(mudLoad));
    contact(kBucket, "/Zones/Z16");
    EXPECT_FALSE(active(gravelLoad));

    EXPECT_FALSE(active(std::string(kBucket) + "/Dust"));
    EXPECT_EQ(bucket().count17, 2);
    EXPECT_TRUE(active("/Stage/rock117"));
    EXPECT_TRUE(active("/Stage/rock217"));
}

// The control for level 16: the same pile is ignored in level 5, so it must stay visible and the
// bucket stay empty.
TEST_F(ExcavatorStages, MudIsNoLoadOutsideLevelSixteen) {
    build(5);
    contact(kBucket, "/Mud");
    EXPECT_FALSE(bucket().gravel);
    EXPECT_TRUE(active("/Mud"));
}

TEST_F(ExcavatorStages, OtherLevelsIgnoreEveryContact) {
    build(0);
    // These lie next to the levels with stages: 4 is below 5, 9 above 8, 17 above 16, and 21 above
    // 20. One scene serves them all, since an ignored contact leaves the pile in place for the
    // next pass.
    for (int level : {0, 4, 9, 17, 21}) {
        SCOPED_TRACE(level);
        playLevel(level);
        contact(kBucket, "/Gravel");
        EXPECT_TRUE(active("/Gravel"));
        EXPECT_FALSE(bucket().gravel);
    }
}

TEST_F(ExcavatorStages, StartResetsTheMudFlagAndShowsSteeringInItsLevels) {
    for (int level : {5, 6, 7, 8, 16, 19, 20}) {
        SCOPED_TRACE(level);
        engine().clearScene();
        // Set before the build, so that the check for false proves a reset and not just an
        // untouched default.
        game::newexcavator::Level7mudonoff = true;
        build(level);
        EXPECT_FALSE(game::newexcavator::Level7mudonoff);
        const bool steering = level == 7 || level == 8 || level == 16;
        // All six images start disabled. Each side has a parent image and two children, and the
        // whole group must switch together.
        for (const char* path : {"/Canvas/left", "/Canvas/left/a", "/Canvas/left/b",
                                 "/Canvas/right", "/Canvas/right/a", "/Canvas/right/b"})
            EXPECT_EQ(imageOn(path), steering) << path;
    }
}

// ---- The level stages that go beyond one step. ----

TEST_F(ExcavatorStages, LevelSixThirdDropHandsOverToTheDumpTruck) {
    build(6);
    // After two drops the counter stands at 2 and the mud flag is still clear, which pins the
    // hand-over to the third drop.
    for (int i = 0; i < 2; ++i) loadAndDrop(6);
    EXPECT_FALSE(game::newexcavator::Level7mudonoff);
    loadAndDrop(6);

    EXPECT_TRUE(game::newexcavator::Level7mudonoff);
    EXPECT_FALSE(active("/Stage/thismission"));
    EXPECT_TRUE(active("/Stage/dummyexcav"));
    EXPECT_TRUE(active("/Stage/dumperorignl"));
    EXPECT_FALSE(active("/Stage/excacvator"));
    EXPECT_TRUE(active("/Stage/newmissionlevelseven"));
    // The scene starts this collider disabled, so finding it enabled shows that the hand-over
    // opened the mud for the truck's part.
    EXPECT_TRUE(get<rc::BoxCollider>("/Stage/mud").enabled());
    EXPECT_EQ(get<rc::Canvas>("/Canvas").sortingOrder, 2);
    auto& hud = get<rc::NavigationHud>("/Stage/dumperorignl");
    EXPECT_EQ(hud.latestTarget(), &at("/Stage/newmissionlevelseven"));
    EXPECT_EQ(hud.targets().size(), 1u) << "the second add of the same target changes nothing";
    // The screen dims for the swap and comes back a second later, so the truck's
    // controls are not left covered.
    EXPECT_TRUE(active("/Stage/dimingpanel"));
    // The two advances bracket the one-second mark: the panel is still up shortly before it and
    // gone shortly after.
    advance(0.9);
    EXPECT_TRUE(active("/Stage/dimingpanel"));
    advance(0.2);
    EXPECT_FALSE(active("/Stage/dimingpanel"));
    // The mission goes on with the truck, so the third drop must not count as a win here.
    EXPECT_FALSE(succeeded());
}

// The win needs the counter at 3, but play gives just two drops before the excavator is taken
// away. The walker's exit supplies the missing count, so the drop after the forklift's arrival
// finds 3 and succeeds, as in the table's row for level 7.
TEST_F(ExcavatorStages, LevelSevenCountsTwoDropsAndTheWalkersExitThenWinsAfterTheForklift) {
    build(7, R"(
  - name: ParkPoint
    components:
      - {type: BoxCollider, isTrigger: true}
      - type: controlswitinginpark
        dimmingpanel: /Stage/dimingpanel
        excavtororigl: /Stage/excacvator
        excavtordummy: /Stage/dummyexcav
        folkcontrols: /FolkControls
  - {name: forklifter, components: [{type: BoxCollider}]}
  - {name: FolkControls}
)");
    loadAndDrop(7);
    EXPECT_EQ(bucket().counteightr, 1);
    loadAndDrop(7);  // the accident
    EXPECT_EQ(bucket().counteightr, 2);
    // The text is compared character by character, double space included, so the script's string
    // has to be matched exactly.
    EXPECT_EQ(hint(), "An accident occur near School  get in Folklifter and clear the road");
    EXPECT_TRUE(active("/Stage/carlevel8"));
    EXPECT_FALSE(active("/Stage/lvlcurrnt"));
    // The collider is on again once the walker is out, so both checks together show it being
    // switched and not left at its initial state.
    EXPECT_FALSE(get<rc::BoxCollider>("/Stage/mud").enabled());
    EXPECT_EQ(get<rc::NavigationHud>("/Stage/folklifter").latestTarget(), &at("/Stage/carlevel8"));

    advance(2.8);  // about 2.9 s after the drop
    EXPECT_FALSE(active("/Stage/dimingpanel"));
    advance(0.2);  // animations: the screen dims
    EXPECT_TRUE(active("/Stage/dimingpanel"));
    // Dimming comes before the swap: the excavator is still there under the dark screen and
    // disappears half a second later.
    EXPECT_TRUE(active("/Stage/excacvator"));
    advance(0.5);  // comeoutVehicle: the walker is out
    // Rose from 2 to 3 without a drop.
    EXPECT_EQ(bucket().counteightr, 3);
    EXPECT_FALSE(active("/Stage/dimingpanel"));
    EXPECT_FALSE(active("/Stage/excacvator"));
    EXPECT_FALSE(active("/Canvas"));
    EXPECT_FALSE(active("/Stage/cameraanim"));
    for (const char* shown :
         {"ThirdPerson", "TPSCAM", "tpscanvas", "tpscanvas/Controls", "nextmission"})
        EXPECT_TRUE(active(std::string("/Stage/") + shown)) << shown;
    EXPECT_TRUE(get<rc::BoxCollider>("/Stage/mud").enabled());
    EXPECT_FALSE(succeeded());

    // The forklift reaches the park point; the excavator is back for the winning drop.
    touch("/forklifter", "/ParkPoint");
    step();
    EXPECT_EQ(engine().findPath("/ParkPoint"), nullptr) << "the park point hands back once";
    // The bucket is part of the excavator, so it has to be back before the last loadAndDrop() can
    // make contact.
    EXPECT_TRUE(active("/Stage/excacvator"));
    EXPECT_FALSE(active("/forklifter"));
    EXPECT_FALSE(active("/FolkControls"));
    loadAndDrop(7);
    EXPECT_TRUE(succeeded());
}

TEST_F(ExcavatorStages, LevelSixteenInterludeHidesTheExcavatorFromOneToSevenSeconds) {
    build(16);
    dropAt(16, 2);  // about 0.06 s pass in the contact
    EXPECT_EQ(hint(), "someonethrough cement bags on road GO and load it to dumper");
    // Adds up to about 0.91 s since the drop, just before the one-second mark. The next 0.15 s
    // brings it to about 1.06 s.
    advance(0.85);
    EXPECT_TRUE(active("/Stage/excacvator"));
    advance(0.15);
    EXPECT_FALSE(active("/Stage/excacvator"));
    EXPECT_FALSE(active("/Canvas"));
    EXPECT_TRUE(active("/Stage/nextmission17"));

    // A pause holds the interlude.
    pause(true);
    // Ten seconds would carry the interlude well past its end at seven if its timer ran during a
    // pause.
    advance(10);
    EXPECT_FALSE(active("/Stage/excacvator"));
    pause(false);

    // Play time is now about 1.06 + 5.8 = 6.86 s, still short of seven. The last 0.2 s brings it
    // to about 7.06 s and the excavator returns.
    advance(5.8);
    EXPECT_FALSE(active("/Stage/excacvator"));
    EXPECT_TRUE(active("/Stage/cam17"));
    advance(0.2);
    EXPECT_TRUE(active("/Stage/excacvator"));
    EXPECT_TRUE(active("/Canvas"));
    EXPECT_FALSE(active("/Stage/cam17"));
}

TEST_F(ExcavatorStages, SuccessIsNotReportedAgainByLaterDrops) {
    build(20);
    for (int i = 0; i < 3; ++i) loadAndDrop(20);
    EXPECT_TRUE(succeeded());
    // A new controller starts without a verdict, so a repeated report from the fourth drop would
    // show up in it. The old one would read as succeeded either way.
    addController();
    loadAndDrop(20);
    EXPECT_FALSE(succeeded());
    // The fourth drop was accepted and counted, so the missing report is not due to a contact that
    // failed.
    EXPECT_EQ(bucket().count21, 4);
}

}  // namespace
