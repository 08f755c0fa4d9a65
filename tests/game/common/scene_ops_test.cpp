// The null-safe scene operations: each does nothing on a reference the scene left empty,
// children are reached by index only where they exist, and a control shows or hides its
// own image and its first two parts.

#include "game/common/scene_ops.h"
#include "platform/services/navigation_hud.h"
#include "tests/game/game_fixture.h"

namespace {

// The images and A's text start disabled, so one found enabled later was switched on by the call
// under test. C is a third child, there to show where a rule about two parts stops.
class SceneOpsTest : public GameFixture {
protected:
    void SetUp() override {
        load(R"(
objects:
  - name: Control
    components: [{type: Image, enabled: false}]
    children:
      - name: A
        components: [{type: Image, enabled: false}, {type: Text, enabled: false}]
      - name: B
        components: [{type: Image, enabled: false}]
      - name: C
        components: [{type: Image, enabled: false}]
  - name: Truck
    components: [{type: NavigationHud}]
  - name: Walker
  - name: Spot
)");
    }
    rc::Ref<rc::Object> ref(const std::string& path) { return at(path).ref(); }
    bool imageOn(const std::string& path) { return get<rc::Image>(path).enabled(); }
};

TEST_F(SceneOpsTest, EmptyReferencesAreSkipped) {
    const rc::Ref<rc::Object> none;
    game::setActive(none, true);
    game::setActive(static_cast<rc::Object*>(nullptr), true);
    game::setChildActive(none, 0, true);
    game::enableImage(none, true);
    game::showControl(none);
    game::enableControl(none, true);
    game::enableHighlight(none, true);
    game::enableCollider(none, true);
    game::setKinematic(nullptr, true);
    game::placeOn(none, ref("/Spot"));
    // Either argument may be the empty one, so the pair is tried both ways round, as the
    // navigation calls below are.
    game::placeOn(ref("/Spot"), none);
    game::addNavigationTarget(none, ref("/Spot"));
    game::addNavigationTarget(ref("/Truck"), none);
    game::enableCameraConfig(nullptr);
    game::showMinimap(none);
    EXPECT_FALSE(game::isActive(nullptr));
    EXPECT_EQ(game::childAt(none, 0), nullptr);
    // Truck does have a HUD, so an empty list here means the empty target was dropped and not
    // stored as a blank entry.
    EXPECT_TRUE(get<rc::NavigationHud>("/Truck").targets().empty());
}

TEST_F(SceneOpsTest, ChildrenByIndex) {
    EXPECT_EQ(game::childAt(ref("/Control"), 0), &at("/Control/A"));
    EXPECT_EQ(game::childAt(ref("/Control"), 2), &at("/Control/C"));
    // Control has three children, so index 2 is the last and 3 is one past the end; Spot has none,
    // so even 0 is out of range.
    EXPECT_EQ(game::childAt(ref("/Control"), 3), nullptr);
    EXPECT_EQ(game::childAt(ref("/Spot"), 0), nullptr);

    game::setChildActive(ref("/Control"), 1, false);
    EXPECT_FALSE(at("/Control/B").activeSelf());
    EXPECT_FALSE(game::isActive(&at("/Control/B")));
    game::setChildActive(ref("/Control"), 7, false);  // no such child: nothing
    // C is the last child and stays active, so an index past the end is not clamped to it.
    EXPECT_TRUE(at("/Control/C").activeSelf());
}

TEST_F(SceneOpsTest, ShowingAControlEnablesItsImageAndFirstTwoParts) {
    game::showControl(ref("/Control"));
    EXPECT_TRUE(imageOn("/Control"));
    EXPECT_TRUE(imageOn("/Control/A"));
    EXPECT_TRUE(imageOn("/Control/B"));
    EXPECT_FALSE(imageOn("/Control/C"));
    EXPECT_FALSE(get<rc::Text>("/Control/A").enabled()) << "showing leaves labels as they are";
}

TEST_F(SceneOpsTest, HidingAControlLeavesNothingToPress) {
    // Unlike showControl, enableControl also turns on A's label. Checking that first gives the
    // hide below something to undo, since the text is disabled when the scene loads.
    game::enableControl(ref("/Control"), true);
    EXPECT_TRUE(get<rc::Text>("/Control/A").enabled());
    game::enableControl(ref("/Control"), false);
    for (const char* part : {"/Control", "/Control/A", "/Control/B"})
        EXPECT_FALSE(imageOn(part)) << part;
    EXPECT_FALSE(get<rc::Text>("/Control/A").enabled());
}

TEST_F(SceneOpsTest, NavigationTargetsGoOnlyToAVehicleWithAHud) {
    // The first two calls name the same vehicle and spot, once by reference and once by raw
    // pointer. Walker has no NavigationHud, so its call must have no effect.
    game::addNavigationTarget(ref("/Truck"), ref("/Spot"));
    game::addNavigationTarget(&at("/Truck"), ref("/Spot"));
    game::addNavigationTarget(ref("/Walker"), ref("/Spot"));
    const auto& targets = get<rc::NavigationHud>("/Truck").targets();
    ASSERT_EQ(targets.size(), 1u) << "a target added twice is one target";
    EXPECT_EQ(targets[0].get(), &at("/Spot"));
}

}  // namespace
