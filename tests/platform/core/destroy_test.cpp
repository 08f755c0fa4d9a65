// Destruction and activation in the middle of a frame, the end-of-frame teardown order,
// and weak handles (including static instance handles) reading null afterwards.

#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

using Destroy = CoreTest;

// Lives at file scope and so outlasts each test's engine; the fixture's constructor resets the
// process state, which empties it before each test body.
ProcessStatic<Ref<Recorder>> gInstance;

TEST_F(Destroy, ObjectDestroyedInUpdateGetsNothingMoreAndTearsDownAtFrameEnd) {
    // A destroys B, which comes after it in the update list, and then itself.
    Recorder& a = recorded("A");
    recorded("B");
    recorded("C");
    // Gets the first frame, with its start hooks, out of the way before A's action is set.
    step();
    a.actions["update"] = [&] {
        engine.destroy(*engine.find("B"));
        engine.destroy(a.object());
    };
    journal.take();
    step();
    // B loses its update although it was still ahead in the list, and A loses its lateUpdate.
    // Teardown follows the order of the destroy calls, B then A, with onDisable before onDestroy
    // for each.
    EXPECT_EQ(journal.only({"update", "lateUpdate", "onDisable", "onDestroy"}),
              "A.update C.update C.lateUpdate "
              "B.onDisable B.onDestroy A.onDisable A.onDestroy");
    EXPECT_EQ(engine.objectCount(), 1u);
    journal.take();
    step();
    EXPECT_EQ(journal.only({"update"}), "C.update");
}

TEST_F(Destroy, ChildrenTearDownBeforeTheirParent) {
    // Parent alone, or parent and child both destroyed in either order: each hook once.
    struct Case {
        const char* what;
        std::vector<const char*> destroyed;
    };
    const Case cases[] = {
        {"parent", {"/P"}},
        {"parent then child", {"/P", "/P/C"}},
        {"child then parent", {"/P/C", "/P"}},
        {"grandchild then parent twice", {"/P/C/G", "/P", "/P"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.clearScene();
        Recorder& p = recorded("P");
        Recorder& ch = recorded("C", &p.object());
        recorded("G", &ch.object());
        step();
        journal.take();
        std::vector<Object*> targets;
        // All paths are resolved before anything is destroyed, because a destroyed object is
        // hidden from findPath at once: after destroying "/P", looking up "/P/C" would give null
        // and the loop below would dereference it.
        for (const char* path : c.destroyed) targets.push_back(engine.findPath(path));
        for (Object* o : targets) engine.destroy(*o);
        EXPECT_EQ(journal.joined(), "") << "nothing until the end of the frame";
        step();
        // The same text is expected in every case: deepest object first, whichever was destroyed
        // first, and no second pair of hooks for an object reached twice, by its own destroy and
        // its parent's.
        EXPECT_EQ(journal.only({"onDisable", "onDestroy"}),
                  "G.onDisable G.onDestroy C.onDisable C.onDestroy P.onDisable P.onDestroy");
        EXPECT_EQ(engine.findPath("/P"), nullptr);
        EXPECT_EQ(engine.objectCount(), 0u);
    }
}

TEST_F(Destroy, DestroyedComponentGoesAloneAndItsObjectStays) {
    Recorder& r = recorded("A");
    Passive& other = r.object().addComponent<Passive>();
    step();
    // After the frame ends r refers to a component that is gone, so the later checks go through
    // this handle and a fresh find.
    Ref<Recorder> handle = r.refAs<Recorder>();
    engine.destroy(r);
    EXPECT_EQ(r.object().getComponent<Recorder>(), nullptr) << "gone from lookups at once";
    EXPECT_TRUE(handle) << "the memory stays until the frame ends";
    journal.take();
    step();
    EXPECT_EQ(journal.only({"update", "onDisable", "onDestroy"}), "A.onDisable A.onDestroy");
    EXPECT_FALSE(handle);
    Object* obj = engine.find("A");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->getComponent<Passive>(), &other);
    EXPECT_EQ(obj->components().size(), 1u);
}

TEST_F(Destroy, ObjectThatNeverAwokeHearsNoOnDestroy) {
    Object& off = engine.createObject("Off");
    // Deactivated before the recorder is added, so awake never runs. The final check takes the
    // whole journal, so no other hook may appear either.
    off.setActive(false);
    off.addComponent<Recorder>();
    engine.destroy(off);
    step();
    EXPECT_EQ(journal.take(), "");
}

TEST_F(Destroy, OnDestroyMayDestroyMoreInTheSameFlush) {
    Recorder& a = recorded("A");
    recorded("B");
    // B is destroyed while the end-of-frame teardown is already running, so that pass has to pick
    // up objects added to it; otherwise B.onDestroy would be missing after this single step.
    a.actions["onDestroy"] = [&] { engine.destroy(*engine.find("B")); };
    engine.destroy(a.object());
    journal.take();
    step();
    EXPECT_EQ(journal.only({"onDestroy"}), "A.onDestroy B.onDestroy");
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(Destroy, ActivationDuringUpdateTakesEffectAtOnce) {
    Recorder& a = recorded("A");
    Recorder& b = recorded("B");
    Object& off = engine.createObject("C");
    off.setActive(false);
    Recorder& c = off.addComponent<Recorder>();
    step();
    a.actions["update"] = [&] {
        b.object().setActive(false);  // after A in the list: no update this frame
        c.object().setActive(true);   // awakes now, starts next frame
    };
    journal.take();
    step();
    // The activation hooks run inside the setActive calls, which is why they follow A.update
    // directly, in the order of the two calls.
    EXPECT_EQ(journal.only({"awake", "onEnable", "onDisable", "start", "update"}),
              "A.update B.onDisable C.awake C.onEnable");
    a.actions.clear();
    journal.take();
    step();
    // C.start comes before A.update although A is ahead of C in the list: pending starts run
    // before the frame's updates. B stays silent because it is still inactive.
    EXPECT_EQ(journal.only({"start", "update"}), "C.start A.update C.update");
}

TEST_F(Destroy, HandlesReadNullOnceTheFrameHasEnded) {
    Recorder& p = recorded("P");
    Recorder& ch = recorded("C", &p.object());
    Ref<Object> parent = p.object().ref();
    Ref<Object> child = ch.object().ref();
    Ref<Recorder> childComponent = ch.refAs<Recorder>();
    Ref<Component> asBase = ch.ref();
    // Points at the parent, while the other handles cover an object, a component by its own type
    // and a component by its base, so each kind is checked on both sides of the frame's end.
    gInstance = p.refAs<Recorder>();
    engine.destroy(p.object());
    // Nothing has been freed yet, which is also why p and ch may still be used in the next two
    // checks.
    EXPECT_TRUE(parent && child && childComponent && asBase && gInstance.get());
    EXPECT_TRUE(p.object().isDestroyed());
    EXPECT_TRUE(ch.isDestroyed()) << "the subtree is marked with it";
    step();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(childComponent);
    EXPECT_FALSE(asBase);
    // The first get yields the stored handle, the second the raw pointer inside it.
    EXPECT_EQ(gInstance.get().get(), nullptr) << "a static instance handle reads null too";
    EXPECT_TRUE(childComponent == nullptr);
}

TEST_F(Destroy, StaticInstanceHandleIsResetWithTheProcessState) {
    Recorder& r = recorded("A");
    gInstance = r.refAs<Recorder>();
    ASSERT_EQ(gInstance.get().get(), &r);
    // Only the static handle is emptied; the recorder was never destroyed, so a null here comes
    // from the reset and not from a teardown.
    resetProcessState();
    EXPECT_FALSE(gInstance.get());
    EXPECT_EQ(engine.find("A"), &r.object()) << "the reset leaves the scene alone";
}

TEST_F(Destroy, DestroyedObjectIsHiddenFromSearchAtOnce) {
    Recorder& r = recorded("A");
    r.object().setTag("Rock");
    // No frame is stepped after this, so the lookups below must miss the object while it still
    // awaits its teardown.
    engine.destroy(r.object());
    EXPECT_EQ(engine.find("A"), nullptr);
    EXPECT_EQ(engine.findWithTag("Rock"), nullptr);
    EXPECT_TRUE(engine.findAllWithTag("Rock").empty());
    EXPECT_EQ(engine.findPath("/A"), nullptr);
}

}  // namespace
}  // namespace rc::coretest
