// Mission card focus: the distance bands, the scale approach and the list's scroll.

#include "game/menu/distance_finder.h"

#include <gtest/gtest.h>

#include "game/state/saved_progress.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/game_fixture.h"

namespace {

using game::DistanceFinder;

// Lays out two mission cards on a strip and checks how distance from the centre drives their scale
// and the strip's scroll. The card whose level equals the saved progress moves the strip towards
// the goal and stops once it is near the centre. Both cards share their bands and speeds, so they
// differ in level and place alone.
class DistanceFinderTest : public GameFixture {
protected:
    // A strip with two cards (levels 0 and 1) 300 units apart, the centre marker at the
    // origin and the scroll target far to the left. Bands: 100 / 200 / 300.
    void build(int unlocked, bool ownSpeed = false) {
        // Progress is saved before the scene loads because the cards take their speed and their
        // driving role from it as they come up; the tests read both without running a frame.
        store().setInt(game::saved::kUnlockedLevels, unlocked);
        const std::string fields = std::string(
                                       "centre: /Centre, contant: /Strip, lastleftpostion: /Goal, "
                                       "max1: 100, max2: 200, max3: 300, "
                                       "zoomValue1: [2, 2, 2], zoomValue2: [1, 1, 1], zoomValue3: "
                                       "[0.5, 0.5, 0.5], speed: 10, "
                                       "movingSpeed: 0.5, is_used_ownspeed: ") +
                                   (ownSpeed ? "true" : "false");
        load(std::string(R"(
objects:
  - name: Centre
  - name: Goal
    position: [-1000, 0, 0]
  - name: Strip
    position: [0, 0, 0]
    components:
      - {type: RectTransform, anchoredPosition: [0, 0, 0]}
    children:
      - name: Card0
        components:
          - {type: DistanceFinder, level_no: 0, )" +
                         fields + R"(}
      - name: Card1
        position: [300, 0, 0]
        components:
          - {type: DistanceFinder, level_no: 1, )" +
                         fields + R"(}
)"));
    }
    DistanceFinder& card(int k) { return get<DistanceFinder>("/Strip/Card" + std::to_string(k)); }
    rc::Object& strip() { return at("/Strip"); }
};

TEST_F(DistanceFinderTest, BandsIncludeTheirOuterLimitAndEndInNothing) {
    // A bare object will do here, as the target scale needs nothing but the band limits and zoom
    // values.
    DistanceFinder f;
    f.max1 = 100, f.max2 = 200, f.max3 = 300;
    f.zoomValue1 = rc::Vec3(3), f.zoomValue2 = rc::Vec3(2), f.zoomValue3 = rc::Vec3(1);
    struct Case {
        float distance;
        float scale;
    };
    // A limit belongs to the band inside it: 100 still gives 3, while 100.01 gives 2. Past 300,
    // and for a negative distance, the scale is zero.
    for (Case c : {Case{0, 3}, Case{100, 3}, Case{100.01f, 2}, Case{200, 2}, Case{250, 1},
                   Case{300, 1}, Case{300.01f, 0}, Case{1e6f, 0}, Case{-1, 0}}) {
        EXPECT_EQ(f.targetScale(c.distance), rc::Vec3(c.scale)) << c.distance;
    }
}

TEST_F(DistanceFinderTest, ScaleApproachesItsBandWithoutOvershooting) {
    // With progress 0 the scroll speed is 0, so card 1 stays at 300 while its scale settles.
    build(0);
    rc::Object& far = at("/Strip/Card1");  // 300 from the centre: the third band, 0.5
    frames(1);
    const float first = far.transform().localScale().x;
    EXPECT_LT(first, 1.0f);
    EXPECT_GT(first, 0.5f);
    // A long frame clamps the step: it lands on the target, never beyond.
    session().frame(0.3);
    EXPECT_FLOAT_EQ(far.transform().localScale().x, 0.5f);
    frames(10);
    EXPECT_FLOAT_EQ(far.transform().localScale().x, 0.5f);
}

TEST_F(DistanceFinderTest, ACardOnTheCentreKeepsItsScale) {
    // Progress 5 matches neither card, so nothing scrolls and card 0 stays exactly on the centre.
    build(5);
    rc::Object& onCentre = at("/Strip/Card0");
    onCentre.transform().setLocalScale(rc::Vec3(0.7f));
    frames(5);
    EXPECT_EQ(card(0).distance, 0.0f);
    // The first band would ask for 2, but at distance zero the scale is left at 0.7.
    EXPECT_EQ(onCentre.transform().localScale(), rc::Vec3(0.7f));
}

TEST_F(DistanceFinderTest, ACardBeyondTheBandsShrinksToNothingAndStaysThere) {
    build(5);
    rc::Object& gone = at("/Strip/Card1");
    // 500 lies past the last limit of 300, so the target is zero.
    gone.transform().setLocalPosition(rc::Vec3(500, 0, 0));
    frames(1);
    EXPECT_LT(gone.transform().localScale().x, 1.0f);
    session().frame(0.3);
    EXPECT_EQ(gone.transform().localScale(), rc::Vec3(0));
    frames(3);
    EXPECT_EQ(gone.transform().localScale(), rc::Vec3(0));
}

TEST_F(DistanceFinderTest, OnlyTheHighestUnlockedCardScrollsTheStripAndItStopsNearTheCentre) {
    build(1);
    EXPECT_FALSE(card(0).is_move);
    EXPECT_TRUE(card(1).is_move);
    EXPECT_EQ(card(1).selected_no, 1);
    EXPECT_FLOAT_EQ(card(1).movingSpeed, 0.1f);  // "UnlockedLevels" / 10

    // Card 1 is 300 from the centre; the strip moves 1/600 of the way to the goal per frame.
    frames(1);
    const float x = strip().transform().position().x;
    // The first step is about 1000 / 600 = 1.67 units to the left, well inside these bounds.
    EXPECT_LT(x, 0.0f);
    EXPECT_GT(x, -5.0f);
    // The strip's drawn position follows its transform.
    EXPECT_FLOAT_EQ(strip().getComponent<rc::RectTransform>()->anchoredPosition.x, x);

    // The strip has to travel about 290 units, which takes roughly 3.4 s at this speed, so 30 s is
    // ample.
    advance(30);
    EXPECT_FALSE(card(1).is_move);
    EXPECT_LT(card(1).distance, 10.0f);
    const float stopped = strip().transform().position().x;
    advance(1);
    // Exact equality holds because a stopped card no longer moves the strip at all.
    EXPECT_EQ(strip().transform().position().x, stopped);
}

TEST_F(DistanceFinderTest, SpeedFromProgressOrFromTheScene) {
    struct Case {
        int unlocked;
        bool ownSpeed;
        float speed;
    };
    for (Case c : {Case{0, false, 0.0f}, Case{7, false, 0.7f}, Case{7, true, 0.5f}}) {
        SCOPED_TRACE(c.unlocked);
        build(c.unlocked, c.ownSpeed);
        EXPECT_FLOAT_EQ(card(0).movingSpeed, c.speed);
        // The old cards must go before the next build reuses their paths.
        engine().clearScene();
    }
}

TEST_F(DistanceFinderTest, WithNoProgressTheFirstCardHoldsTheStripStill) {
    // Card 0 drives; at speed 0 nothing moves even while it is away from the centre.
    build(0);
    // Card 0 is now 200 from the centre, too far to count as arrived, so it keeps its driving role
    // while its steps are zero.
    strip().transform().setPosition(rc::Vec3(200, 0, 0));
    frames(20);
    EXPECT_TRUE(card(0).is_move);
    EXPECT_EQ(strip().transform().position().x, 200.0f);
}

TEST_F(DistanceFinderTest, ReopeningStartsTheScrollAgain) {
    build(1);
    advance(30);
    ASSERT_FALSE(card(1).is_move);
    // Switching the strip off and on takes the cards with it. The flag must be back before another
    // frame runs.
    strip().setActive(false);
    strip().setActive(true);
    EXPECT_TRUE(card(1).is_move);
}

}  // namespace
