// Boarding: which entry volumes select which slot on which report, and what the per-level
// reveals add to the boarded vehicle.
#include <gtest/gtest.h>

#include "game/level/door_enable.h"
#include "game/state/general.h"
#include "platform/physics/box_collider.h"
#include "platform/services/navigation_hud.h"
#include "tests/game/game_fixture.h"

namespace {

using Report = game::DoorEnable::Report;

TEST(DoorEnableSlots, TableByReport) {
    struct Row {
        const char* tag;
        int enter, stay, exit;
    };
    // A result of -1 means the report selects no slot. The cleaner and the crane both lead to slot
    // 3 but on different reports: the cleaner on Enter alone, the crane on Stay and Exit but not
    // on Enter. Tags match exactly, so "dumperentry" in lower case gives -1, as an empty tag does.
    const Row rows[] = {
        {"DumperEntry", 0, 0, 0},  {"BulldozerEntry", 1, 1, 1}, {"ExcavatorEntry", 2, 2, 2},
        {"CrusherEntry", 2, 2, 2}, {"folkenter", 3, 3, 3},      {"CleanerEntry", 3, -1, -1},
        {"CraneEntry", -1, 3, 3},  {"MixerEntry", 4, 4, 4},     {"RollerEntry", 6, 6, 6},
        {"Untagged", -1, -1, -1},  {"dumperentry", -1, -1, -1}, {"", -1, -1, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(game::DoorEnable::slotFor(r.tag, Report::Enter), r.enter) << r.tag;
        EXPECT_EQ(game::DoorEnable::slotFor(r.tag, Report::Stay), r.stay) << r.tag;
        EXPECT_EQ(game::DoorEnable::slotFor(r.tag, Report::Exit), r.exit) << r.tag;
    }
}

class BoardingTest : public GameFixture {
protected:
    // Sets the level index before loading, so that whatever starts up in the frame at the end
    // already sees it. The slot number indexes both vehicles and controllerBtns, so slot 4 means
    // V4 and C4. V0 to V4 carry a NavigationHud and V5 and V6 do not. What boarding should reveal
    // starts inactive, and what it should hide starts active.
    void build(int level) {
        game::General::CurrentLevel = level;
        load(R"(
objects:
  - name: Walker
    components: [{type: Rigidbody, isKinematic: true}]
    children:
      - name: Sensor
        components:
          - {type: BoxCollider, isTrigger: true}
          - type: DoorEnable
            doorBtn: /Door
            dimmingPanel: /Dim
            MiniMap: /Map
            ThirdPerson: /Walker
            ThirPersonCam: /Cam
            PersonController: /Pad
            DRV_Canvas: /Drv
            a: /A
            particletwelve: /P12
            eightpoint: /P8
            carleveleight: /Car
            liftercontrol: /Lift
            dummyexcavator2: /DummyExc
            dummyfolk: /DummyFolk
            vehicles: [/V0, /V1, /V2, /V3, /V4, /V5, /V6]
            controllerBtns: [/C0, /C1, /C2, /C3, /C4, /C5, /C6]
  - {name: Door, active: false}
  - {name: Dim, active: false}
  - {name: Map}
  - {name: Cam}
  - {name: Pad, children: [{name: Move}]}
  - {name: Drv, active: false}
  - {name: A, active: false}
  - {name: P12, active: false}
  - {name: P8, active: false}
  - {name: Car, active: false}
  - {name: Lift, active: false}
  - {name: DummyExc}
  - {name: DummyFolk}
  - {name: Cleaner, tag: CleanerEntry, components: [{type: BoxCollider, isTrigger: true}]}
  - {name: Crane, tag: CraneEntry, components: [{type: BoxCollider, isTrigger: true}]}
  - {name: Mixer, tag: MixerEntry, components: [{type: BoxCollider, isTrigger: true}]}
  - name: V0
    active: false
    components: [{type: NavigationHud}]
    children: [{name: Cabin, active: false, children: [{name: Seat, active: false}]}]
  - {name: V1, active: false, components: [{type: NavigationHud}], children: [{name: Cabin, active: false}]}
  - {name: V2, active: false, components: [{type: NavigationHud}], children: [{name: Cabin, active: false}]}
  - {name: V3, active: false, components: [{type: NavigationHud}], children: [{name: Cabin, active: false}]}
  - {name: V4, active: false, components: [{type: NavigationHud}], children: [{name: Cabin, active: false}]}
  - {name: V5, active: false}
  - {name: V6, active: false}
  - {name: C0, active: false}
  - {name: C1, active: false}
  - {name: C2, active: false}
  - {name: C3, active: false}
  - {name: C4, active: false}
  - {name: C5, active: false}
  - {name: C6, active: false}
)");
        frames(1);
    }
    game::DoorEnable& door() { return get<game::DoorEnable>("/Walker/Sensor"); }
    /// Contacts of the walker's sensor with an entry volume.
    void touch(const char* path) { GameFixture::touch("/Walker/Sensor", path); }
    // The one-argument touch above hides the fixture's two-path version, which is why it needs the
    // qualified name; leave has no such clash. The exit report comes with the next physics step,
    // so time must be advanced before checking its effect.
    void untouch(const char* path) { leave("/Walker/Sensor", path); }
    bool doorShown() { return at("/Door").activeSelf(); }
    // Names keep the order of the HUD's list, so callers can check order as well as content. A
    // target whose object is gone gives "" and still holds its place. A vehicle without a HUD
    // makes get() fail the test and throw.
    std::vector<std::string> targetsOf(const char* path) {
        std::vector<std::string> names;
        for (const auto& t : get<rc::NavigationHud>(path).targets())
            names.push_back(t ? t->name() : "");
        return names;
    }
};

TEST_F(BoardingTest, CleanerCountsOnEntryOnlyCraneFromItsStay) {
    build(0);
    // No entry tag in the slot table gives 5, so it serves as a marker: if i still reads 5 after a
    // report, that report did not write a slot.
    door().i = 5;
    touch("/Cleaner");
    advance(0.05);
    EXPECT_TRUE(doorShown());
    EXPECT_EQ(door().i, 3);
    door().i = 5;
    advance(0.1);  // stays do not refresh the cleaner's slot
    EXPECT_EQ(door().i, 5);
    untouch("/Cleaner");
    advance(0.05);
    EXPECT_TRUE(doorShown());  // leaving it does not hide the button
    EXPECT_EQ(door().i, 5);

    // The cleaner's exit left the button showing, so it is hidden by hand; otherwise the crane's
    // checks could not tell who showed it.
    at("/Door").setActive(false);
    door().i = 5;
    // The crane's reports are called directly, one at a time. With real contacts an advance of
    // several steps would run the enter and the stays together, and the ignored enter could not be
    // checked alone.
    rc::Collider& crane = get<rc::BoxCollider>("/Crane");
    door().onTriggerEnter(crane);  // the entering report: ignored
    EXPECT_FALSE(doorShown());
    EXPECT_EQ(door().i, 5);
    door().onTriggerStay(crane);  // the first stay shows it
    EXPECT_TRUE(doorShown());
    EXPECT_EQ(door().i, 3);
    door().onTriggerExit(crane);
    EXPECT_FALSE(doorShown());
}

// While both volumes touch, the mixer's stays ask for slot 4 and the crane's for slot 3, so i is
// not checked until the mixer has been left.
TEST_F(BoardingTest, LeavingOneOfTwoVolumesHidesUntilTheOtherStays) {
    build(0);
    touch("/Mixer");
    touch("/Crane");
    advance(0.1);
    EXPECT_TRUE(doorShown());
    untouch("/Mixer");
    session().frame(0.021);
    // The exit step hides it; the crane's next stay brings it back with slot 3.
    advance(0.05);
    EXPECT_TRUE(doorShown());
    EXPECT_EQ(door().i, 3);
}

TEST_F(BoardingTest, MixerInLevel11GetsItsTwoTargetsInOrder) {
    build(11);
    // Sets the slot by hand and calls Func directly, so boarding is tested without any contact.
    door().i = 4;
    door().Func();
    EXPECT_TRUE(at("/V4").activeSelf());
    EXPECT_TRUE(at("/P12").activeSelf());
    // Comparing whole vectors checks the order too: A must come before P12.
    EXPECT_EQ(targetsOf("/V4"), (std::vector<std::string>{"A", "P12"}));
    EXPECT_TRUE(at("/C4").activeSelf());
    EXPECT_TRUE(at("/Drv").activeSelf());
    EXPECT_FALSE(at("/Walker").activeSelf());
    EXPECT_FALSE(at("/Pad/Move").activeSelf());
}

TEST_F(BoardingTest, Level7ExcavatorAndForkliftRevealDifferentMarkers) {
    struct Case {
        int slot;
        const char* vehicle;
        std::vector<std::string> targets;
        bool lift;
        const char* dummyHidden;
    };
    // The two cases share level 7 and differ only in slot. Slot 2 marks P8 and leaves Lift off,
    // while slot 3 marks Car and turns Lift on; each hides its own dummy.
    const Case cases[] = {{2, "/V2", {"P8"}, false, "/DummyExc"},
                          {3, "/V3", {"Car"}, true, "/DummyFolk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // load() adds to the running scene, so without this the second case would build beside the
        // first one's objects and each path would name two of them. The level index needs no reset
        // because build() sets it.
        engine().clearScene();
        build(7);
        door().i = c.slot;
        door().Func();
        EXPECT_TRUE(at(c.vehicle).activeSelf());
        EXPECT_EQ(targetsOf(c.vehicle), c.targets);
        EXPECT_EQ(at("/Lift").activeSelf(), c.lift);
        EXPECT_FALSE(at(c.dummyHidden).activeSelf());
    }
}

TEST_F(BoardingTest, DumpTruckSlotShowsCabinAndSkipsAbsentHud) {
    build(9);  // a level with no reveal of its own
    door().i = 0;
    door().Func();
    EXPECT_TRUE(at("/V0").activeSelf());
    EXPECT_TRUE(at("/V0/Cabin").activeSelf());
    // Only the cabin, a direct child of the vehicle, is switched on; the seat one level further
    // down keeps its own inactive flag.
    EXPECT_FALSE(at("/V0/Cabin/Seat").activeSelf());
    // V0 has a HUD, so the list is empty because level 9 adds no targets, not because there was
    // nowhere to put them.
    EXPECT_TRUE(targetsOf("/V0").empty());
    door().i = 5;  // a slot no vehicle in this table has a HUD for: nothing to mark, no crash
    door().Func();
    // C5 showing proves that Func still reached the slot's controls although V5 has no HUD.
    EXPECT_TRUE(at("/C5").activeSelf());
}

}  // namespace
