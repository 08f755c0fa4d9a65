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
    rc::Engine engine;
};

// The resolver answers as a fresh search would, frame after frame, while buttons come and go.
TEST_F(ObjectPaths, KeptSearchesFollowObjectsAndComponentsComingAndGoing) {
    ObjectPathResolver kept;
    auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        const PathResult fresh = resolveObjectPath(engine, "Button");
        const PathResult got = kept.resolve(engine, "Button");
        EXPECT_EQ(got.object, fresh.object);
        EXPECT_EQ(got.error, fresh.error);
        return got;
    };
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

}  // namespace
}  // namespace app
