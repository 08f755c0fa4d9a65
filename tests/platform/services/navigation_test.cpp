/*
 * Checks two aids for finding the way: a HUD whose arrow points at the latest usable target in an
 * ordered list, and a minimap that projects world positions onto a panel and collects the markers
 * to draw. Whether a target still exists and its marker is on is judged when latestTarget() is
 * asked, so an unusable entry is skipped but keeps its place. The minimap tests run no frames,
 * since their answers follow directly from the current positions and flags.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/process_state.h"
#include "platform/services/minimap_controller.h"
#include "platform/services/minimap_marker.h"
#include "platform/services/navigation_hud.h"
#include "platform/services/navigation_marker.h"

namespace rc {
namespace {

class NavigationHudTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessState(); }
    Engine engine;
    Object& vehicle = engine.createObject("Excavator");
    NavigationHud& hud = vehicle.addComponent<NavigationHud>();
    // Neither object has a marker of its own to begin with; the arrow can point at a target
    // without one.
    Object& parking = engine.createObject("parking");
    Object& quad = engine.createObject("quad");
};

TEST_F(NavigationHudTest, TargetsAccumulateInOrderAndRepeatsChangeNothing) {
    EXPECT_TRUE(hud.addTarget(quad));
    EXPECT_TRUE(hud.addNavigationTarget(parking));
    EXPECT_FALSE(hud.addTarget(quad));  // already there: stays second-to-last
    // Parking came in through addNavigationTarget(), yet addTarget() refuses it, so both calls
    // feed the same list.
    EXPECT_FALSE(hud.addTarget(parking));

    ASSERT_EQ(hud.targets().size(), 2u);
    EXPECT_EQ(hud.targets()[0].get(), &quad);
    EXPECT_EQ(hud.targets()[1].get(), &parking);
    EXPECT_EQ(hud.latestTarget(), &parking);
    // The scenario runner reads the count through reflection.
    EXPECT_EQ(NavigationHud::type().field("targetCount")->get(hud).toString(), "2");
}

TEST_F(NavigationHudTest, ArrowSkipsDestroyedTargetsAndHiddenMarkers) {
    auto& quadMarker = quad.addComponent<NavigationMarker>();
    hud.addTarget(quad);
    hud.addTarget(parking);
    EXPECT_EQ(hud.latestTarget(), &parking);

    engine.destroy(parking);
    EXPECT_EQ(hud.latestTarget(), &quad) << "a target destroyed this frame is already gone";
    engine.frame(0.02);
    // The destroyed target leaves a null reference in its slot, so the count and the other indices
    // do not shift.
    EXPECT_TRUE(hud.targets()[1].isNull());
    EXPECT_EQ(hud.targets().size(), 2u);

    // Parking is gone and the quad's marker is now off, which leaves the arrow nothing to point
    // at.
    quadMarker.setEnabled(false);
    EXPECT_EQ(hud.latestTarget(), nullptr);
    // Turning the marker on is enough; the quad never left the list and need not be added again.
    quadMarker.setEnabled(true);
    EXPECT_EQ(hud.latestTarget(), &quad);
}

// A stage's spot that names the vehicle it guides joins that vehicle's HUD when it comes
// into play, and becomes the arrow's target; again later, it keeps its place.
TEST_F(NavigationHudTest, AMarkerJoinsTheHudItGuidesWhenItComesIntoPlay) {
    Object& spot = engine.createObject("spot");
    // Deactivated before the marker is added, so that guides can be set before the marker comes
    // into play.
    spot.setActive(false);
    auto& marker = spot.addComponent<NavigationMarker>();
    marker.guides = hud.refAs<NavigationHud>();
    hud.addTarget(parking);
    EXPECT_EQ(hud.targetCount, 1) << "an inactive spot does not join";
    spot.setActive(true);
    EXPECT_EQ(hud.latestTarget(), &spot);
    hud.addTarget(quad);
    // Coming back must not move the spot to the end. The order stays parking, spot, quad, so the
    // quad remains the latest and the count 3.
    spot.setActive(false);
    spot.setActive(true);
    EXPECT_EQ(hud.latestTarget(), &quad);
    EXPECT_EQ(hud.targetCount, 3);
}

TEST_F(NavigationHudTest, DisabledHudStillAcceptsTargets) {
    // Being disabled affects neither adding nor clearing, so targets given meanwhile are not lost.
    hud.setEnabled(false);
    EXPECT_TRUE(hud.addTarget(parking));
    EXPECT_EQ(hud.targetCount, 1);
    hud.clearTargets();
    EXPECT_EQ(hud.targetCount, 0);
    EXPECT_EQ(hud.latestTarget(), nullptr);
}

TEST(MinimapControllerTest, ProjectsAroundTheFollowedObject) {
    resetProcessState();
    Engine engine;
    Object& panel = engine.createObject("MiniMap");
    auto& map = panel.addComponent<MinimapController>();
    Object& truck = engine.createObject("Dumper");
    truck.transform().setPosition({100, 0, 50});
    map.follow = truck.ref();
    // Ten world units reach the panel's edge at 1, so a point 5 units away lands at 0.5 and one 11
    // units away is off the map.
    map.worldRadius = 10;

    struct Case {
        const char* what;
        float yawDegrees;
        bool rotate;
        Vec3 world;
        std::optional<Vec2> expected;
    };
    // The centre point lies 5 units above the truck and still maps to the middle, so height plays
    // no part. With the map fixed, +x is right and +z is up.
    const Case cases[] = {
        {"centre", 0, true, {100, 5, 50}, Vec2{0, 0}},
        {"ahead, north-up", 0, false, {100, 0, 55}, Vec2{0, 0.5f}},
        {"east, north-up", 0, false, {105, 0, 50}, Vec2{0.5f, 0}},
        {"beyond the radius", 0, false, {100, 0, 61}, std::nullopt},
        // Facing +x with the map turning: what lies ahead is up, and +z is to the left.
        {"ahead of a turned truck", 90, true, {105, 0, 50}, Vec2{0, 0.5f}},
        {"left of a turned truck", 90, true, {100, 0, 55}, Vec2{-0.5f, 0}},
        {"turned truck, map fixed", 90, false, {105, 0, 50}, Vec2{0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        truck.transform().setEulerAngles({0, c.yawDegrees, 0});
        map.rotateWithTarget = c.rotate;
        auto p = map.toPanel(c.world);
        ASSERT_EQ(p.has_value(), c.expected.has_value());
        // After the assertion either both values exist or neither does, so there is nothing left
        // to compare here.
        if (!p) continue;
        EXPECT_NEAR(p->x, c.expected->x, 1e-4f);
        EXPECT_NEAR(p->y, c.expected->y, 1e-4f);
    }

    map.rotateWithTarget = false;
    // The point is 30 units away, three times the radius, and is pulled in to the rim at 1 instead
    // of being dropped.
    auto rim = map.toPanelClamped({100, 0, 80});
    ASSERT_TRUE(rim);
    EXPECT_NEAR(rim->y, 1.0f, 1e-5f);
    // A zero radius leaves no scale to project with, so even the truck's own position gives no
    // result from either call.
    map.worldRadius = 0;
    EXPECT_FALSE(map.toPanel({100, 0, 50}));
    EXPECT_FALSE(map.toPanelClamped({100, 0, 50}));
}

TEST(MinimapMarkerTest, OnlyActiveEnabledMarkersAreShown) {
    resetProcessState();
    Engine engine;
    Object& level = engine.createObject("Level");
    Object& rockA = engine.createObject("rockA", &level);
    Object& rockB = engine.createObject("rockB", &level);
    Object& rockC = engine.createObject("rockC", &level);
    auto& a = rockA.addComponent<MinimapMarker>();
    auto& b = rockB.addComponent<MinimapMarker>();
    rockC.addComponent<MinimapMarker>();
    // The two rocks are hidden in different ways, this one by its component and the next by its
    // object; either must be enough.
    b.setEnabled(false);  // a collected rock
    rockC.setActive(false);

    // Used for both calls. The second has to empty it first, or the marker from the first call
    // would still be listed.
    std::vector<MinimapMarker*> shown;
    MinimapMarker::collectVisible(engine, shown);
    EXPECT_EQ(shown, std::vector<MinimapMarker*>{&a});
    // The marker on rockA keeps its own flags; an inactive parent alone takes it off the map.
    level.setActive(false);
    MinimapMarker::collectVisible(engine, shown);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace rc
