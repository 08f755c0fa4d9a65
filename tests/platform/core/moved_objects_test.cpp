// The engine's list of moved objects: what the physics step reads instead of asking every
// collider whether it moved. Every change of a local pose must be listed, once per take.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

using MovedObjectsTest = CoreTest;

std::vector<std::string> names(const std::vector<MovedObjects::Listed>& list) {
    std::vector<std::string> out;
    for (const auto& l : list)
        if (!l.ref.expired()) out.push_back(l.object->name());
    return out;
}

TEST_F(MovedObjectsTest, EveryPoseChangeListsItsObjectOncePerTake) {
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B", &a);
    MovedObjects& moved = engine.movedObjects();
    std::vector<MovedObjects::Listed> taken;

    a.transform().setPosition({1, 0, 0});  // off: nothing is noted
    moved.take(taken);
    EXPECT_TRUE(taken.empty());

    moved.setOn(true);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"nothing", [] {}, {}},
        {"the same position again",
         [&] {
             a.transform().setPosition({1, 0, 0});
         },
         {}},
        {"local position",
         [&] {
             b.transform().setLocalPosition({0, 2, 0});
         },
         {"B"}},
        {"world position",
         [&] {
             b.transform().setPosition({0, 0, 0});
         },
         {"B"}},
        {"rotation",
         [&] {
             a.transform().setLocalEulerAngles({0, 30, 0});
         },
         {"A"}},
        {"world rotation", [&] { b.transform().setRotation(Quat(1, 0, 0, 0)); }, {"B"}},
        {"scale",
         [&] {
             a.transform().setLocalScale({2, 2, 2});
         },
         {"A"}},
        {"translate and rotate",
         [&] {
             b.transform().translate({1, 0, 0});
             b.transform().rotate({0, 0, 10});
             a.transform().translate({0, 1, 0});
         },
         {"B", "A"}},
        {"moved many times between takes",
         [&] {
             for (int i = 0; i < 5; ++i) a.transform().translate({0.1f, 0, 0});
         },
         {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        moved.take(taken);
        EXPECT_EQ(names(taken), c.listed);
    }

    // An object that moved and was destroyed before the take is simply gone from it.
    Object& c = engine.createObject("C");
    moved.take(taken);
    c.transform().setPosition({5, 0, 0});
    engine.destroy(c);
    step();
    moved.take(taken);
    EXPECT_TRUE(names(taken).empty());

    // A copy made by instantiate is listed, each of its objects: their poses were written
    // past the setters.
    moved.take(taken);
    engine.instantiate(a);
    moved.take(taken);
    EXPECT_EQ(names(taken), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace rc::coretest
