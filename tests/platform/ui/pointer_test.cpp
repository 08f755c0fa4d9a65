// Pointer input: which button a point reaches, and press / release / click.

#include "tests/platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

// The canvas with the higher sorting order takes a press in the overlap, and on a tie the one
// created second does. So {1, 0} expects level 1, {0, 0} expects level 2, and {-3, -4} expects
// level 1 because -3 is the higher of the two.
struct OrderCase {
    int lowerOrder;  // sorting order of the canvas created first
    int upperOrder;  // ... and of the one created second
    int expectedLevel;
};

TEST_F(UiScene, OverlappingCanvasesGoBySortingOrderThenHierarchy) {
    const OrderCase cases[] = {
        {0, 1, 2}, {1, 0, 1}, {0, 0, 2}, {-3, -4, 1}, {2, 2, 2}, {10, -10, 1},
    };
    for (const auto& c : cases) {
        Object& a = canvas("A", c.lowerOrder);
        Object& b = canvas("B", c.upperOrder);
        button(a, "One", 1);
        // One is centred at x = 0 and Two at x = 50. The press at x = 60 lies on both, x = -90
        // only on One and x = 140 only on Two.
        button(b, "Two", 2, {50, 0});  // overlaps One on its right half
        // The probe outlives the cases, so its log has to be emptied for each one.
        probe->log.clear();
        ui->pointerDown(at({60, 0}));
        ui->pointerUp(at({60, 0}));
        // An ASSERT, not an EXPECT, because the next check reads log[0], which does not exist if
        // nothing was clicked.
        ASSERT_EQ(probe->log.size(), 1u) << c.lowerOrder << " vs " << c.upperOrder;
        EXPECT_EQ(probe->log[0], "LevelSelected(" + std::to_string(c.expectedLevel) + ")")
            << c.lowerOrder << " vs " << c.upperOrder;
        // Outside the overlap each button is reached whatever the order.
        EXPECT_EQ(ui->buttonAt(at({-90, 0})), a.child(0)->getComponent<Button>());
        EXPECT_EQ(ui->buttonAt(at({140, 0})), b.child(0)->getComponent<Button>());
        engine.destroy(a);
        engine.destroy(b);
        // destroy() only marks the objects; running a frame frees them, so the next case starts
        // without the old canvases.
        engine.frame(0.016);
    }
}

// What lies over a button at the pressed point, in one canvas.
enum class Cover {
    Nothing,
    LaterSiblingButton,
    PlainImage,
    ImageNotRaycast,
    OwnLabel,
    TextNotRaycast,
    NonInteractableButton,
    DisabledImageButton
};

struct CoverCase {
    const char* name;
    Cover cover;
    int expectedLevel;  // 0: nothing is clicked
};

// Each case puts one thing over Below and presses the middle, where both lie. The level logged
// tells who got the click: 1 is Below, 2 is the button above it, and an empty log means the press
// was blocked.
TEST_F(UiScene, WhatCoversAButtonDecidesTheHit) {
    const CoverCase cases[] = {
        {"nothing", Cover::Nothing, 1},
        {"a later sibling button is above", Cover::LaterSiblingButton, 2},
        {"a raycast-target picture blocks", Cover::PlainImage, 0},
        {"a picture that is no raycast target lets through", Cover::ImageNotRaycast, 1},
        {"a label on the button acts for it", Cover::OwnLabel, 1},
        {"a text that is no raycast target lets through", Cover::TextNotRaycast, 1},
        {"a non-interactable button blocks", Cover::NonInteractableButton, 0},
        {"a button with its image disabled is not there", Cover::DisabledImageButton, 1},
    };
    for (const auto& c : cases) {
        Object& root = canvas("Root");
        Button& below = button(root, "Below", 1);
        switch (c.cover) {
            case Cover::Nothing:
                break;
            case Cover::LaterSiblingButton:
                button(root, "Above", 2);
                break;
            case Cover::PlainImage:
                // Image is left at its defaults, so this case counts on it starting out as a
                // raycast target. It belongs to no button, so the press stops here.
                widget(root, "Picture", {0, 0}, {50, 50}).addComponent<Image>();
                break;
            case Cover::ImageNotRaycast:
                widget(root, "Picture", {0, 0}, {50, 50}).addComponent<Image>().raycastTarget =
                    false;
                break;
            case Cover::OwnLabel:
                // The label is a child of Below, not a sibling: a hit on it counts for the button
                // it sits on. The flag has to be switched on, or the press would pass through and
                // the case would show nothing.
                widget(below.object(), "Label", {0, 0}, {50, 50})
                    .addComponent<Text>()
                    .raycastTarget = true;
                break;
            case Cover::TextNotRaycast:
                // Left at its defaults, unlike the label above: Text starts out as no raycast
                // target, so the press goes on to Below.
                widget(root, "Hint", {0, 0}, {50, 50}).addComponent<Text>();
                break;
            case Cover::NonInteractableButton:
                // Its image still takes the hit, so the press does not fall through to Below, and
                // the button itself refuses to click.
                button(root, "Above", 2).interactable = false;
                break;
            case Cover::DisabledImageButton:
                // The button component stays enabled. Without its image there is nothing to hit,
                // so Below gets the press and level 1 is expected.
                button(root, "Above", 2).object().getComponent<Image>()->setEnabled(false);
                break;
        }
        probe->log.clear();
        ui->pointerDown(at({0, 0}));
        ui->pointerUp(at({0, 0}));
        // The whole log is compared, so an extra call fails the case as well as a missing or wrong
        // one.
        const std::vector<std::string> expected =
            c.expectedLevel
                ? std::vector<std::string>{"LevelSelected(" + std::to_string(c.expectedLevel) + ")"}
                : std::vector<std::string>{};
        EXPECT_EQ(probe->log, expected) << c.name;
        engine.destroy(root);
        engine.frame(0.016);
    }
}

// A canvas flattened in x or y lets the press through to the one below, while a zero z changes
// nothing: {1, 1, 0} still expects Upper's level 2, and {0, 1, 1} expects Lower's level 1.
TEST_F(UiScene, CanvasScaledToZeroTakesNoClicksWhileActive) {
    Object& lower = canvas("Lower", 0);
    Object& upper = canvas("Upper", 1);
    button(lower, "Drive", 1);
    button(upper, "Walk", 2);

    const struct {
        Vec3 scale;
        int expectedLevel;
    } cases[] = {{{1, 1, 1}, 2}, {{0, 0, 0}, 1}, {{1, 1, 0}, 2}, {{0, 1, 1}, 1}, {{1, 0, 1}, 1}};
    for (const auto& c : cases) {
        // No frame runs between this and the press, so hit-testing must read the new scale at
        // once.
        upper.transform().setLocalScale(c.scale);
        probe->log.clear();
        ui->pointerDown(at({0, 0}));
        ui->pointerUp(at({0, 0}));
        EXPECT_EQ(probe->log, std::vector<std::string>{"LevelSelected(" +
                                                       std::to_string(c.expectedLevel) + ")"})
            << "upper canvas scale " << c.scale.x << "," << c.scale.y << "," << c.scale.z;
        // Scale alone hides the canvas; the object must not be switched off as a side effect.
        EXPECT_TRUE(upper.activeSelf());
    }
    upper.transform().setLocalScale({0, 0, 0});
    for (const auto& item : ui->drawList())
        EXPECT_NE(item.canvas, upper.getComponent<Canvas>()) << "a hidden canvas is not drawn";
}

// Ways a button stops taking input.
struct GateCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture: whatever they change
    // is reached through the engine or the button.
    void (*apply)(Engine&, Button&);
    bool directClickWorks;  // only layout stops it: code may still click it
};

// Each gate must stop the pointer at once, with no frame in between. Gates on the button's own
// state, its object or its parent also stop click() and press() called from code, while those that
// only affect layout do not.
TEST_F(UiScene, OnlyLiveInteractableButtonsClick) {
    const GateCase cases[] = {
        {"object inactive", [](Engine&, Button& b) { b.object().setActive(false); }, false},
        {"parent panel inactive", [](Engine&, Button& b) { b.object().parent()->setActive(false); },
         false},
        {"component disabled", [](Engine&, Button& b) { b.setEnabled(false); }, false},
        {"not interactable", [](Engine&, Button& b) { b.interactable = false; }, false},
        {"destroyed this frame", [](Engine& e, Button& b) { e.destroy(b.object()); }, false},
        {"canvas disabled",
         [](Engine&, Button& b) {
             // Two steps up: the button's parent is the panel, and the panel's parent is the
             // canvas object.
             b.object().parent()->parent()->getComponent<Canvas>()->setEnabled(false);
         },
         true},
        {"panel scaled to zero",
         [](Engine&, Button& b) {
             b.object().parent()->transform().setLocalScale({0, 0, 0});
         },
         true},
        {"image disabled",
         [](Engine&, Button& b) { b.object().getComponent<Image>()->setEnabled(false); }, true},
    };
    for (const auto& c : cases) {
        Object& root = canvas("Root");
        Object& panel = widget(root, "Panel", {0, 0}, {1000, 1000});
        Button& b = button(panel, "Go", 3);
        // Gives the press something to log, so the empty log below rules out a press as well as a
        // click.
        b.onPress.push_back(wire(*probe, "Pressed", {"go"}));
        // Shows the button was reachable before the gate, so a failure to reach it afterwards is
        // the gate's doing.
        EXPECT_TRUE(ui->canReach(b));
        c.apply(engine, b);
        probe->log.clear();
        EXPECT_FALSE(ui->canReach(b)) << c.name;
        EXPECT_EQ(ui->pointerDown(at({0, 0})), nullptr) << c.name;
        EXPECT_EQ(ui->pointerUp(at({0, 0})), nullptr) << c.name;
        // Has to come before the direct calls below, which do run the bindings in the layout-only
        // cases.
        EXPECT_TRUE(probe->log.empty()) << c.name;
        EXPECT_EQ(b.click(), c.directClickWorks) << c.name;
        EXPECT_EQ(b.press(), c.directClickWorks) << c.name;
        engine.destroy(root);
        engine.frame(0.016);
    }
}

// The same twice: hit-testing the UI as it is, and a draw list the caller made just before
// (as the autopilot does, having looked where to press).
TEST_F(UiScene, PressAndReleaseBindingsFollowThePointer) {
    Object& root = canvas("Controls");
    Button& lift = button(root, "Lift", 3);
    // Level 7 here against 3 for the click keeps the two apart in the log. The second binding
    // shows that a list runs in order.
    lift.onPress.push_back(wire(*probe, "LevelSelected", {7}));
    lift.onPress.push_back(wire(*probe, "Pressed", {"up"}));
    lift.onRelease.push_back(wire(*probe, "Released", {1.5f}));

    for (const bool laidOut : {false, true}) {
        SCOPED_TRACE(laidOut ? "with a draw list" : "hit-testing the UI");
        // The list is built anew for each call, so it matches the UI at that moment. The 0 is the
        // pointer's number.
        auto down = [&](Vec2 p) {
            return laidOut ? ui->pointerDown(p, 0, ui->drawList()) : ui->pointerDown(p);
        };
        auto up = [&](Vec2 p) {
            return laidOut ? ui->pointerUp(p, 0, ui->drawList()) : ui->pointerUp(p);
        };
        EXPECT_EQ(down(at({0, 0})), &lift);
        EXPECT_TRUE(lift.pressed());
        EXPECT_EQ(ui->heldButton(), &lift);
        // Nothing is cleared first: the log is empty at the start, and the last check of each
        // round leaves it empty for the next.
        EXPECT_EQ(probe->log, (std::vector<std::string>{"LevelSelected(7)", "Pressed(up)"}));

        // Dragged off before letting go: released, not clicked.
        probe->log.clear();
        EXPECT_EQ(up(at({500, 300})), nullptr);
        EXPECT_FALSE(lift.pressed());
        EXPECT_EQ(probe->log, (std::vector<std::string>{"Released(1.500000)"}));

        // Let go over it: release, then click.
        probe->log.clear();
        down(at({10, 10}));
        // Down and up are at different points; the click only needs both to be on the same button.
        EXPECT_EQ(up(at({-20, 5})), &lift);
        EXPECT_EQ(probe->log, (std::vector<std::string>{"LevelSelected(7)", "Pressed(up)",
                                                        "Released(1.500000)", "LevelSelected(3)"}));

        // An up with nothing held does nothing; a down on empty screen holds nothing.
        probe->log.clear();
        EXPECT_EQ(up(at({0, 0})), nullptr);
        EXPECT_EQ(down(at({800, 0})), nullptr);
        EXPECT_EQ(up(at({0, 0})), nullptr) << "no click without a press on the button";
        EXPECT_TRUE(probe->log.empty());
    }
}

TEST_F(UiScene, HoldEndsCleanlyWhenTheButtonChangesUnderTheFinger) {
    Object& root = canvas("Controls");
    Button& gas = button(root, "Gas", 1);
    gas.onRelease.push_back(wire(*probe, "Released", {0.0f}));

    // Turned non-interactable mid-hold: the release still comes, the click does not.
    ui->pointerDown(at({0, 0}));
    gas.interactable = false;
    probe->log.clear();
    // Null means no click, even though the release binding ran.
    EXPECT_EQ(ui->pointerUp(at({0, 0})), nullptr);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"Released(0.000000)"}));
    gas.interactable = true;

    // Deactivated mid-hold: the pressed look goes, nothing runs.
    ui->pointerDown(at({0, 0}));
    gas.object().setActive(false);
    // Checked before the up: deactivating ends the hold by itself. Unlike the non-interactable
    // case, no release binding runs, not even at the later up.
    EXPECT_FALSE(gas.pressed());
    probe->log.clear();
    EXPECT_EQ(ui->pointerUp(at({0, 0})), nullptr);
    EXPECT_TRUE(probe->log.empty());
    gas.object().setActive(true);

    // A second down on the same pointer without an up ends the first hold.
    Button& brake = button(root, "Brake", 2, {400, 0});
    ui->pointerDown(at({0, 0}));
    probe->log.clear();
    ui->pointerDown(at({400, 0}));
    // Only Gas's release is logged. There is no LevelSelected(1), so a hold ended this way does
    // not count as a click.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"Released(0.000000)"}));
    EXPECT_FALSE(gas.pressed());
    EXPECT_TRUE(brake.pressed());

    // Scene change drops every hold.
    ui->sceneUnloading();
    EXPECT_EQ(ui->heldButton(), nullptr);
}

// Holds are kept per pointer number. The second down uses number 1, so it leaves pointer 0's hold
// alone, where a second down on the same number would have ended it.
TEST_F(UiScene, EachTouchHoldsItsOwnButton) {
    Object& root = canvas("Controls");
    Button& left = button(root, "Left", 1, {-400, 0});
    Button& right = button(root, "Right", 2, {400, 0});
    ui->pointerDown(at({-400, 0}), 0);
    ui->pointerDown(at({400, 0}), 1);
    EXPECT_TRUE(left.pressed());
    EXPECT_TRUE(right.pressed());
    probe->log.clear();
    EXPECT_EQ(ui->pointerUp(at({400, 0}), 1), &right);
    EXPECT_TRUE(left.pressed()) << "the other finger still holds its button";
    EXPECT_FALSE(right.pressed());
    EXPECT_EQ(probe->log, (std::vector<std::string>{"LevelSelected(2)"}));
}

TEST_F(UiScene, BindingToADestroyedTargetDoesNothing) {
    Object& root = canvas("Menu");
    // The doomed probe sits on an object of its own, outside the canvas, so destroying it leaves
    // the button whole.
    Object& other = engine.createObject("Other");
    UiProbe& gone = other.addComponent<UiProbe>();
    Button& b = button(root, "Play", 4);  // onClick[0]: the fixture's probe
    // Put in front of the live binding, so a dead target that stopped the list would keep
    // LevelSelected(4) from being logged.
    b.onClick.insert(b.onClick.begin(), wire(gone, "Clicked"));
    b.onPress.push_back(wire(gone, "Pressed", {"x"}));
    b.onRelease.push_back(wire(gone, "Released", {1.0f}));

    engine.destroy(other);  // destroyed, not yet freed: already gets nothing
    EXPECT_TRUE(b.click());
    // The log can be read only here: the next frame frees the object, and the reference must not
    // be used after that.
    EXPECT_TRUE(gone.log.empty());

    engine.frame(0.016);  // freed: the handle reads null
    ui->pointerDown(at({0, 0}));
    ui->pointerUp(at({0, 0}));
    // Two entries because the log was not cleared: one from the direct click() above and one from
    // the pointer.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"LevelSelected(4)", "LevelSelected(4)"}))
        << "the live binding after the dead one still runs";
}

// Clicked handlers that tear their own UI down mid-click.
class UiTearDown : public Behaviour<UiTearDown> {
public:
    static constexpr const char* kTypeName = "UiTearDown";
    // Bindings find their method by name, so each handler the test wires must be registered here
    // under the same string.
    static void describe(TypeBuilder<UiTearDown>& t) {
        t.method("HideCanvas", &UiTearDown::HideCanvas)
            .method("DestroyButton", &UiTearDown::DestroyButton)
            .method("ClearScene", &UiTearDown::ClearScene)
            .method("Rewire", &UiTearDown::Rewire);
    }
    void HideCanvas() { canvasObj->transform().setLocalScale({0, 0, 0}); }
    void DestroyButton() { engine().destroy(button->object()); }
    void ClearScene() { engine().clearScene(); }
    // Empties the very list that is calling it, so the caller must not depend on that list staying
    // intact.
    void Rewire() { button->onClick.clear(); }
    // Plain pointers with no ownership; the test sets both before the click, on a new component
    // for each method.
    Object* canvasObj = nullptr;
    Button* button = nullptr;
};

TEST_F(UiScene, HandlersMayTearDownTheirOwnUi) {
    for (const char* method : {"Rewire", "HideCanvas", "DestroyButton", "ClearScene"}) {
        Object& root = canvas("Menu");
        Button& b = button(root, "Go", 1);
        // On an object outside the canvas, so hiding the canvas or destroying the button leaves
        // the handler itself alive.
        auto& tear = engine.createObject("Tear").addComponent<UiTearDown>();
        tear.canvasObj = &root;
        tear.button = &b;
        // Runs ahead of the probe's binding, so the teardown happens with part of the list still
        // to go.
        b.onClick.insert(b.onClick.begin(), wire(tear, method));
        probe->log.clear();
        ui->pointerDown(at({0, 0}));
        ui->pointerUp(at({0, 0}));
        // ClearScene takes the probe's object with it, so its log cannot be read. That case only
        // shows that the click gets through.
        if (std::string(method) != "ClearScene") {
            EXPECT_EQ(probe->log, (std::vector<std::string>{"LevelSelected(1)"}))
                << method << ": the list that was running finishes";
            ui->pointerDown(at({0, 0}));
            // Cleared after the down, so only what the up causes is checked. After Rewire the
            // button may still be hit, but its click list is empty.
            probe->log.clear();
            ui->pointerUp(at({0, 0}));
            EXPECT_TRUE(probe->log.empty()) << method << ": gone for the next click";
        }
        engine.clearScene();
        // clearScene() removed the old probe too, and the next round's button is wired to whatever
        // this points at.
        probe = &engine.createObject("Probe").addComponent<UiProbe>();
    }
}

}  // namespace
}  // namespace rc::test
