// Naming objects the way scenario files and the autopilot do, and the resolver that keeps
// its scene-wide searches between frames.

#include "app/object_path.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/ui/button.h"

namespace app {
namespace {

class ObjectPaths : public ::testing::Test {
protected:
    ObjectPaths() { rc::resetProcessState(); }
    rc::Object& buttonObject(const std::string& name) {
        rc::Object& o = engine.createObject(name);
        o.addComponent<rc::Button>();
        return o;
    }
    /// What the kept resolver gives for `path`, checked against a fresh search.
    PathResult expectSame(const char* path, const char* when) {
        SCOPED_TRACE(std::string(when) + ": " + path);
        const PathResult fresh = resolveObjectPath(engine, path);
        const PathResult got = kept.resolve(engine, path);
        EXPECT_EQ(got.object, fresh.object);
        EXPECT_EQ(got.error, fresh.error);
        return got;
    }
    rc::Engine engine;
    ObjectPathResolver kept;
};

// The resolver answers as a fresh search would, frame after frame, while buttons come and go.
TEST_F(ObjectPaths, KeptSearchesFollowObjectsAndComponentsComingAndGoing) {
    auto expectSame = [&](const char* when) { return ObjectPaths::expectSame("Button", when); };
    EXPECT_EQ(expectSame("none yet").error, "no Button in the scene");

    rc::Object& first = buttonObject("First");
    EXPECT_EQ(expectSame("one").object, &first);
    engine.frame(0.02);
    EXPECT_EQ(expectSame("a frame later").object, &first);

    rc::Object& second = buttonObject("Second");
    EXPECT_EQ(expectSame("two").error, "2 objects carry a Button; name one by path");

    engine.destroy(first);
    EXPECT_EQ(expectSame("the first destroyed").object, &second);
    engine.frame(0.02);
    second.setActive(false);
    EXPECT_EQ(expectSame("inactive objects count").object, &second);

    engine.destroy(*second.getComponent<rc::Button>());
    expectSame("the component destroyed");
    second.addComponent<rc::Button>();
    EXPECT_EQ(expectSame("a new component").object, &second);

    rc::Engine other;
    EXPECT_EQ(kept.resolve(other, "Button").error, "no Button in the scene")
        << "another engine is searched on its own";
}

// Hierarchy paths answer as a fresh search would while the objects along them are made,
// destroyed, moved under another parent or turned off.
TEST_F(ObjectPaths, KeptHierarchyPathsFollowTheHierarchy) {
    EXPECT_EQ(expectSame("/Canvas/Ok", "nothing yet").error, "no object at /Canvas/Ok");
    rc::Object& canvas = engine.createObject("Canvas");
    rc::Object& ok = engine.createObject("Ok", &canvas);
    EXPECT_EQ(expectSame("/Canvas/Ok", "made").object, &ok);
    engine.frame(0.02);
    ok.setActive(false);
    EXPECT_EQ(expectSame("/Canvas/Ok", "inactive objects count").object, &ok);

    rc::Object& other = engine.createObject("Other");
    ok.setParent(&other);
    EXPECT_EQ(expectSame("/Canvas/Ok", "moved away").object, nullptr);
    EXPECT_EQ(expectSame("/Other/Ok", "moved away").object, &ok);

    engine.destroy(ok);
    EXPECT_EQ(expectSame("/Other/Ok", "destroyed").object, nullptr);
    engine.frame(0.02);
    rc::Object& again = engine.createObject("Ok", &other);
    EXPECT_EQ(expectSame("/Other/Ok", "made again").object, &again);

    // Two roots of one name: the first that has the rest of the path.
    rc::Object& second = engine.createObject("Canvas");
    rc::Object& deep = engine.createObject("Deep", &second);
    EXPECT_EQ(expectSame("/Canvas/Deep", "in the second root").object, &deep);
    engine.createObject("Deep", &canvas);
    EXPECT_NE(expectSame("/Canvas/Deep", "one in the first root too").object, &deep);
}

// Button lookups keep the list of objects that carry buttons, but whether a button is active
// and what it calls are read at each lookup; the list follows buttons coming and going.
TEST_F(ObjectPaths, KeptButtonLookupsFollowTheScene) {
    rc::Object& target = buttonObject("Target");
    rc::Button& aim = *target.getComponent<rc::Button>();
    auto bind = [&](rc::Object& o, const char* method, rc::ValueList args) {
        o.getComponent<rc::Button>()->onClick = {
            rc::Binding{aim.refAs<rc::Component>(), method, std::move(args)}};
    };
    EXPECT_EQ(expectSame("button:Button.Play", "none bound").error,
              "0 active buttons call Button.Play");

    rc::Object& play = buttonObject("Play");
    bind(play, "Play", {});
    EXPECT_EQ(expectSame("button:Button.Play", "one").object, &play);
    play.setActive(false);
    EXPECT_EQ(expectSame("button:Button.Play", "made inactive").object, nullptr);
    play.setActive(true);
    bind(play, "Stop", {});
    EXPECT_EQ(expectSame("button:Button.Play", "bound elsewhere").object, nullptr);
    EXPECT_EQ(expectSame("button:Button.Stop", "bound elsewhere").object, &play);

    rc::Object& level = buttonObject("Level");
    bind(level, "Pick", {rc::Value(3)});
    EXPECT_EQ(expectSame("button:Button.Pick(3)", "a new button").object, &level);
    bind(level, "Pick", {rc::Value(4)});
    EXPECT_EQ(expectSame("button:Button.Pick(3)", "its argument changed").object, nullptr);
    EXPECT_EQ(expectSame("button:Button.Pick(4)", "its argument changed").object, &level);

    engine.destroy(level);
    EXPECT_EQ(expectSame("button:Button.Pick(4)", "destroyed").object, nullptr);
    engine.frame(0.02);
    rc::Object& again = buttonObject("Again");
    bind(again, "Pick", {rc::Value(4)});
    EXPECT_EQ(expectSame("button:Button.Pick(4)", "made after a frame").object, &again);
}

}  // namespace
}  // namespace app
