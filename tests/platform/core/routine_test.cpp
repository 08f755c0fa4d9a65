// Timed routines: the first step at once, each kind of wait, stopping with the object,
// and never resuming in the frame a routine suspended in.

#include <memory>

#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

using RoutineTest = CoreTest;

/// Writes "<name>.freed" when the routine's frame is destroyed.
struct FrameGuard {
    // Not owned: the destructor writes to it, so the journal must outlive every routine that holds
    // a guard.
    Journal* journal;
    std::string name;
    ~FrameGuard() { journal->add(name + ".freed"); }
};

// The wait comes as a factory so that the awaiter is built only when the body reaches co_await,
// after "r.first" is written. The function is copied into the routine's frame, while the journal
// is held by reference across the suspension.
Routine twoSteps(Journal& j, std::function<detail::WaitAwaiter()> wait) {
    j.add("r.first");
    co_await wait();
    j.add("r.second");
}

// The name is taken by value because the frame goes on using it long after the caller's string is
// gone. The loop has no exit, so the guard's destructor can run only when the suspended frame is
// destroyed: "<name>.freed" is proof of that.
Routine ticker(Journal& j, std::string name) {
    FrameGuard guard{&j, name};
    for (;;) {
        j.add(name + ".tick");
        co_await waitFrame();
    }
}

/// The frame (0-based) in which the routine's second step ran, or -1.
int frameOfSecondStep(Journal& j, Engine& e, int frames, double dt) {
    // Lines are scanned but not taken, so the journal must hold no "r.second" beforehand, or the
    // answer would be 0 whatever the wait did.
    for (int f = 0; f < frames; ++f) {
        e.frame(dt);
        for (auto& l : j.lines)
            if (l == "r.second") return f;
    }
    return -1;
}

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
    Recorder& r = recorded("A");
    // Drops what creating the component logged, since the check below compares the whole journal.
    journal.take();
    const RoutineId id = r.startRoutine(twoSteps(journal, [] { return waitFrame(); }));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(journal.take(), "r.first");
    EXPECT_EQ(engine.scheduler().runningRoutines(), 1u);
}

struct WaitCase {
    const char* what;
    std::function<detail::WaitAwaiter()> wait;
    float timeScale;
    double dt;
    int resumesInFrame;
};

// Started between frames (as at scene load): each wait resumes in the first routine phase
// after it is over.
TEST_F(RoutineTest, EachWaitResumesWhenItIsOver) {
    int flag = 0;
    // At 0.125 s a frame, 0.5 s is over after four frames, which is index 3. At half speed a frame
    // adds only 0.0625 s, so it takes eight, index 7. These steps are exact in binary, so no
    // rounding moves the frame. The condition counts its own calls and holds on the third, so
    // index 2 also shows that it is polled once a frame.
    const WaitCase cases[] = {
        {"one frame", [] { return waitFrame(); }, 1, 0.125, 0},
        {"zero seconds", [] { return waitSeconds(0); }, 1, 0.125, 0},
        {"scaled seconds", [] { return waitSeconds(0.5f); }, 1, 0.125, 3},
        {"scaled seconds at half speed", [] { return waitSeconds(0.5f); }, 0.5f, 0.125, 7},
        {"real seconds while paused", [] { return waitRealSeconds(0.5f); }, 0, 0.125, 3},
        {"until a condition", [&] { return waitUntil([&] { return ++flag >= 3; }); }, 1, 0.1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is shared through the captures, so it must start again for the case that
        // uses it. The engine is new for each case, so no time scale or clock carries over.
        flag = 0;
        Engine e;
        Journal& j = e.addSystem<Journal>();
        e.time().setTimeScale(c.timeScale);
        Recorder& r = e.createObject("A").addComponent<Recorder>();
        r.startRoutine(twoSteps(j, c.wait));
        EXPECT_EQ(frameOfSecondStep(j, e, 20, c.dt), c.resumesInFrame);
    }
}

// Started in a phase of a running frame: every wait, even a zero one, resumes no earlier
// than the next frame's routine phase.
TEST_F(RoutineTest, NeverResumesInTheFrameItSuspendedIn) {
    for (const char* phase : {"update", "Ping", "lateUpdate"}) {
        SCOPED_TRACE(phase);
        engine.clearScene();
        Recorder& r = recorded("A");
        // A frame passes before the action is armed, so the routine starts inside the frame
        // stepped further down.
        step();
        r.actions[phase] = [&] {
            r.startRoutine(twoSteps(journal, [] { return waitSeconds(0); }));
            r.actions.clear();
        };
        // Scheduled in all three cases, but it starts the routine only when the armed action is
        // "Ping".
        r.invoke("Ping", 0);
        journal.take();
        step();
        // "second" is in the filter so that a resumption within the same frame would show as an
        // extra entry.
        EXPECT_EQ(journal.only({"first", "second"}), "r.first");
        journal.take();
        step();
        EXPECT_EQ(journal.only({"first", "second"}), "r.second");
    }
}

struct StopCase {
    const char* what;
    std::function<void(Engine&, Recorder& owner)> stop;
};

TEST_F(RoutineTest, StopsForGoodWithItsObject) {
    const StopCase cases[] = {
        {"object deactivated", [](Engine&, Recorder& r) { r.object().setActive(false); }},
        {"parent deactivated", [](Engine&, Recorder& r) { r.object().parent()->setActive(false); }},
        {"object destroyed", [](Engine& e, Recorder& r) { e.destroy(r.object()); }},
        {"parent destroyed", [](Engine& e, Recorder& r) { e.destroy(*r.object().parent()); }},
        {"component destroyed", [](Engine& e, Recorder& r) { e.destroy(r); }},
        {"stopAllRoutines", [](Engine&, Recorder& r) { r.stopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.clearScene();
        Object& parent = engine.createObject("P");
        Recorder& r = recorded("A", &parent);
        // Taken before the stop, because some cases destroy these objects and the plain references
        // can't be used to find out.
        Ref<Object> parentRef = parent.ref(), self = r.object().ref();
        r.startRoutine(ticker(journal, "t"));
        step();
        journal.take();
        c.stop(engine, r);
        // Checked before another frame is stepped: the frame has to be released within the
        // stopping call itself, even where the object is only marked for destruction.
        EXPECT_EQ(journal.only({"freed"}), "t.freed") << "the routine's frame is released";
        step(2);
        EXPECT_EQ(journal.only({"tick"}), "");
        // Undoes the deactivating cases. Where the object still exists and was never inactive this
        // changes nothing, and where the reference reads null there is nothing to reactivate.
        if (Object* p = parentRef.get()) p->setActive(true);
        if (Object* o = self.get()) o->setActive(true);
        journal.take();
        step(2);
        EXPECT_EQ(journal.only({"tick"}), "") << "not restarted by reactivation";
        EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
    }
}

TEST_F(RoutineTest, KeepsRunningWhenOnlyTheComponentIsDisabled) {
    Recorder& r = recorded("A");
    r.startRoutine(ticker(journal, "t"));
    r.setEnabled(false);
    // The first tick ran inside startRoutine, so it is dropped here and the tick expected below
    // can only come from the stepped frame.
    journal.take();
    step();
    EXPECT_EQ(journal.only({"tick"}), "t.tick");
}

Routine deactivatesItsOwnObject(Journal& j, Object& self) {
    FrameGuard guard{&j, "r"};
    j.add("r.before");
    // The owner goes inactive while its routine is still executing, so the frame can't be
    // destroyed yet. That has to wait until the body suspends at the co_await below.
    self.setActive(false);
    j.add("r.after");  // the step in progress finishes
    co_await waitFrame();
    j.add("r.never");
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsAfterThatStep) {
    Recorder& r = recorded("A");
    journal.take();
    r.startRoutine(deactivatesItsOwnObject(journal, r.object()));
    // No frame has been stepped: the first step and the release both happen before startRoutine
    // returns.
    EXPECT_EQ(journal.only({"before", "after", "freed"}), "r.before r.after r.freed");
    r.object().setActive(true);
    journal.take();
    step(2);
    EXPECT_EQ(journal.only({"never"}), "");
}

Routine deactivatesLater(Journal& j, Object& self) {
    FrameGuard guard{&j, "r"};
    // Moves the deactivation out of startRoutine and into the scheduler's own pass over the
    // routines, where a routine is dropped while others are still due.
    co_await waitFrame();
    j.add("r.before");
    self.setActive(false);
    j.add("r.after");
    co_await waitFrame();
    j.add("r.never");
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsObjectInTheRoutinePhaseStopsToo) {
    Recorder& r = recorded("A");
    Recorder& other = recorded("B");
    r.startRoutine(deactivatesLater(journal, r.object()));
    other.startRoutine(ticker(journal, "b"));
    journal.take();
    step();
    // The order matters too: the frame is released as soon as its step ends, before the next
    // routine runs, and routines resume in the order they were started.
    EXPECT_EQ(journal.only({"before", "after", "freed", "tick"}), "r.before r.after r.freed b.tick")
        << "the other routine of the phase still runs";
    r.object().setActive(true);
    journal.take();
    step(2);
    EXPECT_EQ(journal.only({"never"}), "");
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    Recorder& r = recorded("A");
    const RoutineId a = r.startRoutine(ticker(journal, "a"));
    r.startRoutine(ticker(journal, "b"));
    // Both routines belong to one component, so only the id tells them apart.
    r.stopRoutine(a);
    journal.take();
    step();
    EXPECT_EQ(journal.only({"tick"}), "b.tick");
}

TEST_F(RoutineTest, RoutineCannotStartOnAnInactiveObject) {
    Recorder& r = recorded("A");
    r.object().setActive(false);
    journal.take();
    testing::internal::CaptureStderr();
    EXPECT_EQ(r.startRoutine(ticker(journal, "t")), 0u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Recorder"), std::string::npos) << err;
    // An empty journal rules out "t.freed" as well as "t.tick": the body was never entered, so its
    // guard was never built.
    EXPECT_EQ(journal.take(), "") << "never ran";
}

Routine starter(Journal& j, Recorder& owner) {
    co_await waitFrame();
    j.add("outer.resumed");
    // Adds a routine while the scheduler is resuming this one. Its first step runs before the call
    // returns, which puts "r.first" between the two outer lines.
    owner.startRoutine(twoSteps(j, [] { return waitFrame(); }));
    j.add("outer.after");
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsItsFirstStepAtOnce) {
    Recorder& r = recorded("A");
    r.startRoutine(starter(journal, r));
    journal.take();
    step();
    // "second" must be missing: a routine added during the phase isn't resumed by that same phase.
    EXPECT_EQ(journal.only({"resumed", "first", "second", "after"}),
              "outer.resumed r.first outer.after");
    journal.take();
    step();
    EXPECT_EQ(journal.only({"second"}), "r.second");
}

TEST_F(RoutineTest, ComponentAddedToADestroyedObjectCannotOutliveIt) {
    Recorder& a = recorded("A");
    engine.destroy(a.object());
    // The object is still usable right after destroy, so a component can be added to it. Starting
    // a routine there has to fail as on an inactive object, or the routine would be left without
    // an owner.
    Recorder& late = a.object().addComponent<Recorder>();
    late.label = "late";
    testing::internal::CaptureStderr();
    EXPECT_EQ(late.startRoutine(ticker(journal, "t")), 0u);
    // Ends the capture begun above; the text itself isn't checked here.
    testing::internal::GetCapturedStderr();
    step(3);
    EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
    EXPECT_EQ(engine.find("A"), nullptr);
}

}  // namespace
}  // namespace rc::coretest
