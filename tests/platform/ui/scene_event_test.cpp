// Scene events: scene-wired listeners and code subscribers.

#include "platform/ui/scene_event.h"
#include "platform/core/reflection.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_components.h"
#include "tests/platform/ui/ui_fixture.h"

namespace rc::test {
namespace {

// Scene listeners log to the probe and code subscribers to calls. The list may change while
// invoke() runs: a subscriber removed then is skipped, and one added then waits for the next
// invoke().
TEST_F(UiScene, SceneEventCallsSceneThenCodeListeners) {
    Object& relay = engine.createObject("RewardRelay");
    SceneEvent& event = relay.addComponent<SceneEvent>();
    EXPECT_FALSE(event.hasListeners());
    event.invoke();  // nobody listens: nothing happens

    event.listeners.push_back(wire(*probe, "LevelSelected", {11}));
    std::vector<std::string> calls;
    // Declared ahead of its subscription because the first subscriber captures it by reference.
    // The real number is filled in below, before invoke() reads it.
    SceneEvent::Subscription second = 0;
    const SceneEvent::Subscription first = event.subscribe([&] {
        calls.push_back("first");
        event.unsubscribe(second);  // removed mid-invoke: not called this time
        event.subscribe([&] { calls.push_back("late"); });
    });
    second = event.subscribe([&] { calls.push_back("second"); });
    EXPECT_TRUE(event.hasListeners());

    event.invoke();
    EXPECT_EQ(probe->log, (std::vector<std::string>{"LevelSelected(11)"}));
    // Neither "second", removed during the call, nor "late", added during it, appears.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    calls.clear();
    EXPECT_TRUE(event.unsubscribe(first));
    // A subscription can be ended once; a repeat, or the number 0, reports false and leaves "late"
    // subscribed.
    EXPECT_FALSE(event.unsubscribe(first));
    EXPECT_FALSE(event.unsubscribe(0));
    event.invoke();
    // Once only, since the first subscriber ran a single time and so added a single "late".
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));

    // Fired by name too (a button or a delayed call can reach it), even while inactive.
    relay.setActive(false);
    probe->log.clear();
    ASSERT_NE(SceneEvent::type().method("Invoke"), nullptr);
    // Goes through the name lookup instead of calling invoke() on the event, as a wired button
    // would.
    EXPECT_TRUE((Binding{event.ref(), "Invoke", {}}).invoke());
    EXPECT_EQ(probe->log, (std::vector<std::string>{"LevelSelected(11)"}));
}

TEST(UiComponents, RegistryKnowsEveryWidgetWithItsSceneFields) {
    Registry registry;
    registerUiComponents(registry);
    const struct {
        const char* type;
        std::vector<const char*> fields;
    } cases[] = {
        {"Canvas", {"sortingOrder", "referenceSize", "matchWidthOrHeight"}},
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"}},
        {"Text", {"text", "fontSize", "color", "alignment"}},
        {"Image", {"fillAmount", "fillMethod", "color", "sprite", "raycastTarget"}},
        {"Button", {"interactable", "onClick", "onPress", "onRelease"}},
        {"Scrollbar", {"value", "size", "onValueChanged"}},
        {"SceneEvent", {"listeners"}},
    };
    for (const auto& c : cases) {
        const TypeInfo* t = registry.find(c.type);
        // Stops the test here, since the field checks below go through this pointer.
        ASSERT_NE(t, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(t->field(f), nullptr) << c.type << "." << f;
    }
    // Binding lists may stay empty in a scene: a button with only press handlers is normal.
    for (const char* f : {"onClick", "onPress", "onRelease"})
        EXPECT_TRUE(registry.find("Button")->field(f)->optional) << f;
    EXPECT_TRUE(registry.find("SceneEvent")->field("listeners")->optional);
}

TEST_F(UiScene, CanvasesLiveBeforeTheSystemAreFound) {
    // A separate engine, so that canvases can exist before any UiSystem is added to it.
    Engine other;
    Object& root = other.createObject("Early");
    root.addComponent<Canvas>();
    Object& w = other.createObject("Go", &root);
    w.addComponent<Image>();
    w.addComponent<Button>();
    Object& off = other.createObject("Off");
    // Disabled before the system arrives, so it must be left out of the first list.
    off.addComponent<Canvas>().setEnabled(false);

    UiSystem& late = other.addSystem<UiSystem>(other);
    EXPECT_EQ(late.canvases(), (std::vector<const Canvas*>{root.getComponent<Canvas>()}));
    // The middle of a 1920x1080 screen, hit-tested before this engine has run a frame.
    EXPECT_EQ(late.buttonAt({960, 540}), w.getComponent<Button>());
    off.getComponent<Canvas>()->setEnabled(true);
    // Enabling the second canvas is enough for the system to pick it up, though it was off when
    // the system started.
    EXPECT_EQ(late.canvases().size(), 2u);
}

}  // namespace
}  // namespace rc::test
