// Arrival spots: the parking bay held for a time, the two delayed completions, the
// forklift-to-roller hand-over and the parking bay opened when the road is done.

#include "game/missions/level17finish.h"
#include "game/missions/level25completerr.h"
#include "game/missions/park.h"
#include "game/vehicles/manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/navigation_hud.h"
#include "platform/ui/image.h"
#include "tests/game/game_fixture.h"

namespace {

// Body and DumperTrigger both belong to the Truck, which carries the Rigidbody. Park is given only
// the Bar, while the object that opens and closes is its parent, BarPanel. With parkTime 2 the bay
// completes after two counted seconds.
class ParkTest : public GameFixture {
protected:
    void SetUp() override {
        addController();
        load(R"(
objects:
  - name: Canvas
    children:
      - name: BarPanel
        active: false
        children:
          - name: Bar
            components: [{type: Image, fillMethod: Horizontal, fillAmount: 0}]
  - name: Truck
    components: [{type: Rigidbody}]
    children:
      - name: Body
        components: [{type: BoxCollider}]
      - name: DumperTrigger
        components: [{type: BoxCollider}]
  - name: Cube
    components: [{type: BoxCollider}]
  - name: Stranger
    components: [{type: BoxCollider}]
  - name: Bay
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: Park, parkingBar: /Canvas/BarPanel/Bar, parkTime: 2}
)");
        frames(1);
    }
    game::Park& park() { return get<game::Park>("/Bay"); }
    float barFill() { return get<rc::Image>("/Canvas/BarPanel/Bar").fillAmount(); }
    // Being held means the Truck's own body is kinematic, not the child collider that entered.
    bool frozen() { return get<rc::Rigidbody>("/Truck").isKinematic; }
};

TEST_F(ParkTest, LeavingHalfwayKeepsTheTimeAndComingBackResumes) {
    playLevel(2);
    touch("/Truck/Body", "/Bay");
    advance(1.0);
    EXPECT_TRUE(active("/Canvas/BarPanel"));
    const float held = park().time;
    EXPECT_NEAR(held, 1.0f, 0.05f);
    leave("/Truck/Body", "/Bay");
    step();
    EXPECT_FALSE(park().parkFlag);
    EXPECT_FALSE(active("/Canvas/BarPanel"));
    advance(1.0);
    EXPECT_NEAR(park().time, held, 0.03f) << "no counting while away";
    EXPECT_FALSE(succeeded());

    touch("/Truck/Body", "/Bay");
    advance(0.5);
    EXPECT_GT(park().time, held) << "counting resumes from where it stopped";
    // The fill is the counted time over parkTime, so about 1.5 s counted gives 0.75.
    EXPECT_NEAR(barFill(), park().time / 2.0f, 0.01f);
    advance(0.6);
    EXPECT_TRUE(succeeded());
    EXPECT_TRUE(frozen()) << "the vehicle is held in the bay";
    EXPECT_TRUE(park().lvlCompleteFlag);
}

// The time is not capped at completion. It runs from about 2.2 to 3.2 s here, and although 3.2 / 2
// is 1.6, the fill must still read 1.
TEST_F(ParkTest, CountingGoesOnAfterTheCompletion) {
    playLevel(2);
    touch("/Truck/DumperTrigger", "/Bay");
    advance(2.2);
    ASSERT_TRUE(succeeded());
    const float atCompletion = park().time;
    advance(1.0);
    EXPECT_GT(park().time, atCompletion + 0.9f);
    EXPECT_EQ(barFill(), 1.0f) << "the bar shows full";
}

// In level 4 the truck's body counts time but cannot finish the level. By the time the Cube
// enters, the two seconds are already over, so a single step is enough to complete.
TEST_F(ParkTest, OnlyTheCubeCompletesLevelFourAndNothingIsFrozen) {
    playLevel(4);
    touch("/Truck/Body", "/Bay");
    advance(3.0);
    EXPECT_GE(park().time, 2.0f) << "the body still fills the bar";
    EXPECT_EQ(barFill(), 1.0f);
    EXPECT_FALSE(succeeded());
    touch("/Cube", "/Bay");
    step();
    EXPECT_TRUE(succeeded());
    EXPECT_FALSE(frozen());
}

// Leaving acts on the whole bay, not per collider: it hides the panel and clears the flag even if
// another collider remains. The remaining one sets the flag again by staying, but only an entry
// opens the panel, so time can be counted while the bar is hidden.
TEST_F(ParkTest, OneOfTwoCollidersLeavingHidesThePanelUntilANewEntry) {
    playLevel(2);
    touch("/Truck/Body", "/Bay");
    touch("/Truck/DumperTrigger", "/Bay");
    advance(0.5);
    leave("/Truck/Body", "/Bay");
    advance(0.2);
    EXPECT_FALSE(active("/Canvas/BarPanel")) << "hidden though the trigger is still inside";
    EXPECT_TRUE(park().parkFlag) << "the other collider's stay counts again";
    // The time is sampled again here because the assertion is about growth after the flag came
    // back, not about the total.
    const float t = park().time;
    advance(0.3);
    EXPECT_GT(park().time, t);
    touch("/Truck/Body", "/Bay");
    step();
    EXPECT_TRUE(active("/Canvas/BarPanel"));
}

// Three seconds is longer than parkTime, so a stranger that was counted would have completed the
// level.
TEST_F(ParkTest, OtherCollidersAreIgnored) {
    playLevel(2);
    touch("/Stranger", "/Bay");
    advance(3.0);
    EXPECT_FALSE(park().parkFlag);
    EXPECT_EQ(park().time, 0.0f);
    EXPECT_FALSE(active("/Canvas/BarPanel"));
    EXPECT_FALSE(succeeded());
}

// The delayed completions: arrival, then success 2 s later, scheduled once.
class FinishSpotTest : public GameFixture {
protected:
    void SetUp() override {
        addController();
        addHints();
        load(R"(
objects:
  - name: Body
    components: [{type: BoxCollider}]
  - name: Cube
    components: [{type: BoxCollider}]
  - name: Stranger
    components: [{type: BoxCollider}]
  - name: Finish17
    components: [{type: BoxCollider, isTrigger: true}, {type: level17finish}]
  - name: Finish25
    components: [{type: BoxCollider, isTrigger: true}, {type: level25completerr}]
)");
        frames(1);
    }
};

const char* kNoSpace =
    "There\u2019s no Space to Dump You Can Make Space by Dig at waste Location to Increase Dump "
    "Area";

// The hint is immediate while success waits for the 2 s delay, checked on either side at 1.8 and
// 2.1 s after the entry step.
TEST_F(FinishSpotTest, Level17ShowsTheDumpSpaceHintAndCompletesTwoSecondsLater) {
    playLevel(17);
    touch("/Body", "/Finish17");
    step();
    EXPECT_EQ(hintText(), kNoSpace);
    EXPECT_TRUE(hintShown());
    advance(1.8);
    EXPECT_FALSE(succeeded());
    advance(0.3);
    EXPECT_TRUE(succeeded());
}

// The second arrival comes about one second after the first. Success at about two seconds shows
// that it did not restart the delay, and the empty schedule afterwards shows that it did not add a
// second completion, which would be due around three seconds.
TEST_F(FinishSpotTest, SecondArrivalSchedulesNothingButLevel17RepeatsTheHint) {
    playLevel(17);
    touch("/Body", "/Finish17");
    step();
    leave("/Body", "/Finish17");
    advance(1.0);
    // The line is blanked first, since otherwise the text left from the first arrival would pass
    // the check below.
    get<rc::Text>("/Hints/Line").setText("");
    touch("/Cube", "/Finish17");
    step();
    EXPECT_EQ(hintText(), kNoSpace) << "the hint comes back";
    advance(1.0);
    EXPECT_TRUE(succeeded()) << "2 s after the first arrival";
    EXPECT_FALSE(get<game::level17finish>("/Finish17").isInvoking("levelcomplete"))
        << "the second arrival scheduled nothing";
}

// The stranger gets 2.5 s, longer than the delay, before the Cube arrives, so the later success
// can only come from the Cube.
TEST_F(FinishSpotTest, OtherLevelsCompleteWithoutTheHint) {
    playLevel(3);
    touch("/Stranger", "/Finish17");
    advance(2.5);
    EXPECT_FALSE(succeeded()) << "not an arriving vehicle";
    touch("/Cube", "/Finish17");
    advance(2.1);
    EXPECT_TRUE(succeeded());
    EXPECT_FALSE(hintShown());
}

// Both entries are delivered within one step, before any delay can run out, so the flag set by the
// first has to stop the second in that same step.
TEST_F(FinishSpotTest, Level25TwoCollidersInOneStepScheduleOnce) {
    playLevel(24);
    touch("/Body", "/Finish25");
    touch("/Cube", "/Finish25");
    step();
    auto& spot = get<game::level25completerr>("/Finish25");
    EXPECT_TRUE(spot.flag);
    advance(2.1);
    EXPECT_TRUE(succeeded());
    EXPECT_FALSE(spot.isInvoking("levelcomplete")) << "no second completion pending";
}

class HandOverSpotTest : public GameFixture {};

// At start the roller, still hidden, is moved to RollerPos. On entry the screen dims and the
// roller dummy disappears at once, while the exchange of forklift and roller follows after the
// dimmed second.
TEST_F(HandOverSpotTest, ForkliftStageHandsOverToTheRollerOnce) {
    load(R"(
objects:
  - name: Forklift
    children:
      - name: Body
        components: [{type: BoxCollider}]
  - {name: ForkDummy, active: false}
  - name: Roller
    active: false
    components: [{type: NavigationHud}]
  - name: RollerDummy
  - {name: RollerPos, position: [10, 0, 5], rotation: [0, 90, 0]}
  - {name: NextPark, active: false}
  - {name: Dim, active: false}
  - name: Spot
    components:
      - {type: BoxCollider, isTrigger: true}
      - type: levelcompleter24
        folklifter: /Forklift
        folkdummy: /ForkDummy
        orginloller: /Roller
        dummyroller: /RollerDummy
        posroller: /RollerPos
        nextpark: /NextPark
        dimmingpnl: /Dim
)");
    frames(1);
    EXPECT_NEAR(at("/Roller").transform().position().x, 10.0f, 1e-4f) << "placed at start";
    EXPECT_NEAR(at("/Roller").transform().eulerAngles().y, 90.0f, 1e-3f);
    // The collider that enters is a child, and it is the whole Forklift that has to disappear
    // later.
    touch("/Forklift/Body", "/Spot");
    step();
    EXPECT_TRUE(active("/Dim"));
    EXPECT_FALSE(active("/RollerDummy"));
    EXPECT_TRUE(active("/Forklift")) << "the forklift waits for the dimmed second";
    advance(1.0);
    EXPECT_FALSE(active("/Forklift"));
    EXPECT_TRUE(active("/Roller"));
    EXPECT_TRUE(active("/NextPark"));
    EXPECT_TRUE(active("/ForkDummy"));
    EXPECT_FALSE(active("/Dim"));
    // An inactive spot receives no further entries, so the hand-over cannot run twice.
    EXPECT_FALSE(active("/Spot")) << "the spot is used once";
    EXPECT_EQ(get<rc::NavigationHud>("/Roller").latestTarget(), &at("/NextPark"));
}

class Level10Test : public GameFixture {};

// The opener takes its cue from the shared Manager instance, whose areaCompleted flag is set by
// hand here instead of clearing pieces. Each of the two conditions is first shown to be
// insufficient alone.
TEST_F(Level10Test, OpensTheBayOnlyInLevelNineOnceTheAreaIsDone) {
    load(R"(
objects:
  - name: Holder
    components: [{type: Manager, afterMat: done}]
    children: [{name: P0}]
  - name: Vehicle
    components: [{type: NavigationHud}]
  - {name: Bay, active: false}
  - name: Opener
    components: [{type: level10, vehicle: /Vehicle, parking: /Bay}]
)");
    playLevel(8);
    frames(1);
    game::Manager::instance.get()->areaCompleted = true;
    frames(2);
    EXPECT_FALSE(active("/Bay")) << "level 8";
    playLevel(9);
    // The flag is cleared before another frame runs, otherwise it would still be set from the
    // level 8 check and the bay would open on the level change.
    game::Manager::instance.get()->areaCompleted = false;
    frames(2);
    EXPECT_FALSE(active("/Bay")) << "area not done";
    game::Manager::instance.get()->areaCompleted = true;
    // Three frames run with both conditions true, so the target may be added repeatedly, and the
    // count must still be 1.
    frames(3);
    EXPECT_TRUE(active("/Bay"));
    EXPECT_EQ(get<rc::NavigationHud>("/Vehicle").targetCount, 1) << "re-adding changes nothing";
}

}  // namespace
