// Lifecycle rules: awake once when first active in the hierarchy, onEnable/onDisable on
// every change of active-and-enabled, start once before the first update and only while
// enabled, activation cascading through parents.

#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

using Lifecycle = CoreTest;

TEST_F(Lifecycle, CreationRunsAwakeAndOnEnableAtOnceAndStartBeforeTheFirstUpdate) {
    recorded("A");
    EXPECT_EQ(journal.take(), "A.awake A.onEnable");
    step();
    EXPECT_EQ(journal.only({"start", "update"}), "A.start A.update");
    journal.take();
    step(3);
    EXPECT_EQ(journal.only({"awake", "onEnable", "start"}), "") << "each runs once";
}

TEST_F(Lifecycle, ChildOfAnInactiveParentWaitsForTheParent) {
    Object& parent = engine.createObject("P");
    parent.setActive(false);
    parent.addComponent<Recorder>();
    Recorder& child = recorded("C", &parent);
    child.object().setActive(false);
    child.object().setActive(true);  // active itself, but its parent is not
    EXPECT_EQ(journal.take(), "");
    EXPECT_TRUE(child.object().activeSelf());
    EXPECT_FALSE(child.object().activeInHierarchy());
    step();
    EXPECT_EQ(journal.take(), "") << "nothing runs under an inactive parent";

    parent.setActive(true);
    EXPECT_EQ(journal.take(), "P.awake P.onEnable C.awake C.onEnable") << "parents first";
    step();
    EXPECT_EQ(journal.only({"start"}), "P.start C.start");
}

TEST_F(Lifecycle, DeactivationDisablesTheWholeSubtreeAndReactivationDoesNotAwakeAgain) {
    Recorder& parent = recorded("P");
    recorded("C", &parent.object());
    Recorder& inactive = recorded("D", &parent.object());
    inactive.object().setActive(false);
    step();
    journal.take();

    parent.object().setActive(false);
    const std::string off = journal.take();
    EXPECT_NE(off.find("P.onDisable"), std::string::npos) << off;
    EXPECT_NE(off.find("C.onDisable"), std::string::npos) << off;
    EXPECT_EQ(off.find("D."), std::string::npos) << "D was not enabled: " << off;
    step(2);
    EXPECT_EQ(journal.take(), "") << "no updates while inactive";

    parent.object().setActive(true);
    EXPECT_EQ(journal.take(), "P.onEnable C.onEnable");
    step();
    EXPECT_EQ(journal.only({"start", "update"}), "P.update C.update") << "started already";
}

TEST_F(Lifecycle, ComponentEnabledOnAnInactiveObjectWaitsForTheObject) {
    Object& obj = engine.createObject("A");
    obj.setActive(false);
    Recorder& r = obj.addComponent<Recorder>();
    r.setEnabled(false);
    r.setEnabled(true);
    EXPECT_EQ(journal.take(), "");
    EXPECT_FALSE(r.isActiveAndEnabled());
    obj.setActive(true);
    EXPECT_EQ(journal.take(), "A.awake A.onEnable");
    EXPECT_TRUE(r.isActiveAndEnabled());
}

TEST_F(Lifecycle, DisabledComponentIsAwokenOnceButNotEnabledOrStarted) {
    Object& obj = engine.createDormant("A");
    Recorder& r = obj.addComponent<Recorder>();
    r.setEnabled(false);
    engine.wake(obj);
    EXPECT_EQ(journal.take(), "A.awake");
    step(2);
    EXPECT_EQ(journal.take(), "") << "no start and no update while disabled";

    r.setEnabled(true);
    EXPECT_EQ(journal.take(), "A.onEnable");
    step();
    EXPECT_EQ(journal.only({"awake", "start", "update"}), "A.start A.update");
    journal.take();
    r.setEnabled(false);
    r.setEnabled(true);
    EXPECT_EQ(journal.take(), "A.onDisable A.onEnable") << "no second awake";
    step();
    EXPECT_EQ(journal.only({"start"}), "") << "no second start";
}

TEST_F(Lifecycle, StartWaitsUntilTheComponentIsEnabled) {
    Recorder& r = recorded("A");
    r.setEnabled(false);
    step(2);
    EXPECT_EQ(journal.only({"start", "update"}), "");
    r.setEnabled(true);
    step();
    EXPECT_EQ(journal.only({"start", "update"}), "A.start A.update");
}

TEST_F(Lifecycle, DormantTreeSeesItsSiblingsInAwake) {
    Object& root = engine.createDormant("Root");
    Object& a = engine.createDormant("A", &root);
    Object& b = engine.createDormant("B", &root);
    Recorder& ra = a.addComponent<Recorder>();
    b.addComponent<Recorder>();
    b.setTag("Target");
    bool sawByName = false, sawByTag = false, sawComponent = false;
    ra.actions["awake"] = [&] {
        sawByName = engine.find("B") == &b;
        sawByTag = engine.findWithTag("Target") == &b;
        sawComponent = b.getComponent<Recorder>() != nullptr;
    };
    EXPECT_EQ(journal.take(), "") << "nothing runs before wake";
    EXPECT_EQ(engine.find("A"), nullptr) << "a dormant object is not found";

    engine.wake(root);
    EXPECT_EQ(journal.take(), "A.awake A.onEnable B.awake B.onEnable");
    EXPECT_TRUE(sawByName) << "B is active in the hierarchy while A awakes";
    EXPECT_TRUE(sawByTag);
    EXPECT_TRUE(sawComponent);
}

TEST_F(Lifecycle, HookThatDeactivatesTheTreeStopsTheRestOfTheCascade) {
    Object& root = engine.createDormant("Root");
    Object& a = engine.createDormant("A", &root);
    engine.createDormant("B", &root).addComponent<Recorder>();
    a.addComponent<Recorder>().actions["awake"] = [&] { root.setActive(false); };
    engine.wake(root);
    EXPECT_EQ(journal.take(), "A.awake") << "B never became active";
    EXPECT_FALSE(engine.findPath("/Root/B")->activeInHierarchy());
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveObjectDisablesAndBackEnables) {
    Object& off = engine.createObject("Off");
    off.setActive(false);
    Recorder& r = recorded("A");
    journal.take();
    r.object().setParent(&off);
    EXPECT_EQ(journal.take(), "A.onDisable");
    r.object().setParent(nullptr);
    EXPECT_EQ(journal.take(), "A.onEnable");
}

TEST_F(Lifecycle, ComponentEnabledMidFrameStartsNextFrame) {
    Recorder& a = recorded("A");
    Recorder& b = recorded("B");
    b.setEnabled(false);
    step();
    a.actions["update"] = [&] { b.setEnabled(true); };
    journal.take();
    step();
    EXPECT_EQ(journal.only({"onEnable", "start", "update"}), "A.update B.onEnable");
    a.actions.clear();
    journal.take();
    step();
    EXPECT_EQ(journal.only({"start", "update"}), "B.start A.update B.update");
}

// An object created in any per-frame hook starts and first updates in the next frame.
TEST_F(Lifecycle, ObjectCreatedDuringAFramePhaseStartsNextFrame) {
    for (const char* phase : {"fixedUpdate", "update", "lateUpdate"}) {
        SCOPED_TRACE(phase);
        engine.clearScene();
        Recorder& a = recorded("A");
        step(1, 0.02);
        a.actions[phase] = [&] {
            recorded("N");
            a.actions.clear();
        };
        journal.take();
        step(1, 0.02);  // 0.02 s: exactly one fixed step a frame
        const std::string created = journal.take();
        EXPECT_NE(created.find("N.awake N.onEnable"), std::string::npos) << created;
        EXPECT_EQ(created.find("N.start"), std::string::npos) << created;
        EXPECT_EQ(created.find("N.update"), std::string::npos) << created;
        step(1, 0.02);
        EXPECT_EQ(journal.only({"start", "update"}), "N.start A.update N.update");
    }
}

}  // namespace
}  // namespace rc::coretest
