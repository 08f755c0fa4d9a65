// Delayed calls by method name: due order, cancelling, dropping with the object, names
// that the component's table does not have, and no spinning within a frame.
// Times here are sums of powers of two so the clocks add up exactly.

#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

using DelayedCall = CoreTest;

// Gives the rejection test a method that is in the table but takes an argument, so looking up its
// name succeeds and the call has to be refused for its signature.
class Speaker : public Behaviour<Speaker> {
public:
    static constexpr const char* kTypeName = "Speaker";
    static void describe(TypeBuilder<Speaker>& t) { t.method("Say", &Speaker::Say); }
    void Say(std::string) {}
};

TEST_F(DelayedCall, CallsRunInDueOrderAndTiesInCallOrder) {
    Recorder& r = recorded("A");
    journal.take();
    // Queued first but due last, so running calls in queue order would fail; Ping and Explode
    // share 0.25 and must keep the order they were queued in.
    r.invoke("Pong", 0.5f);
    r.invoke("Ping", 0.25f);
    r.invoke("Explode", 0.25f);
    step(1, 0.125);
    EXPECT_EQ(journal.only({"Ping", "Pong", "Explode"}), "");
    journal.take();
    // The clock reaches 0.125 + 0.125 = 0.25 here, so a call whose due time equals the clock
    // already runs.
    step(1, 0.125);
    EXPECT_EQ(journal.only({"Ping", "Pong", "Explode"}), "A.Ping A.Explode") << "at 0.25 s";
    journal.take();
    step(2, 0.125);
    EXPECT_EQ(journal.only({"Ping", "Pong", "Explode"}), "A.Pong");
    EXPECT_FALSE(r.isInvoking("Pong"));
}

TEST_F(DelayedCall, CallsDueInTheSameLongFrameRunInDueOrder) {
    Recorder& r = recorded("A");
    journal.take();
    r.invoke("Pong", 0.25f);
    r.invoke("Ping", 0.125f);
    // One frame passes both due times, 0.125 and 0.25, so the order has to come from the due times
    // and not from the frames.
    step(1, 0.25);
    EXPECT_EQ(journal.only({"Ping", "Pong"}), "A.Ping A.Pong");
}

TEST_F(DelayedCall, CancelByNameOrAll) {
    Recorder& r = recorded("A");
    r.invoke("Ping", 0.125f);
    r.invoke("Pong", 0.125f);
    EXPECT_TRUE(r.isInvoking("Ping"));
    r.cancelInvoke("Ping");
    EXPECT_FALSE(r.isInvoking("Ping"));
    EXPECT_TRUE(r.isInvoking("Pong"));
    journal.take();
    step(2, 0.125);
    EXPECT_EQ(journal.only({"Ping", "Pong"}), "A.Pong");

    // The first Pong has already run, so both calls are queued anew for the cancel without a name
    // to clear.
    r.invoke("Ping", 0.125f);
    r.invoke("Pong", 0.125f);
    r.cancelInvoke();
    journal.take();
    step(2, 0.125);
    EXPECT_EQ(journal.only({"Ping", "Pong"}), "");
}

TEST_F(DelayedCall, CallCancelledByAnEarlierCallOfTheSamePhaseDoesNotRun) {
    Recorder& r = recorded("A");
    // Both calls fall due in the same frame, so a list of due calls fixed before Ping runs would
    // still run Pong. The second frame below shows that Pong is not merely postponed.
    r.actions["Ping"] = [&] { r.cancelInvoke("Pong"); };
    r.invoke("Ping", 0.125f);
    r.invoke("Pong", 0.125f);
    journal.take();
    step(2, 0.125);
    EXPECT_EQ(journal.only({"Ping", "Pong"}), "A.Ping");
}

TEST_F(DelayedCall, DroppedWhenTheObjectIsDestroyed) {
    // Destroyed before the frame, and destroyed in the update of the frame it is due in.
    for (bool duringUpdate : {false, true}) {
        SCOPED_TRACE(duringUpdate ? "destroyed in update" : "destroyed before");
        engine.clearScene();
        Recorder& r = recorded("A");
        Recorder& killer = recorded("K");
        r.invoke("Ping", 0.125f);
        // The killer's update runs in each of the three frames, so it holds a weak handle by
        // value: once the victim is torn down the handle reads null and the destroy is skipped.
        Ref<Object> victim = r.object().ref();
        if (duringUpdate) {
            killer.actions["update"] = [&, victim] {
                if (Object* o = victim.get()) engine.destroy(*o);
            };
        } else {
            engine.destroy(r.object());
        }
        journal.take();
        step(3, 0.125);
        EXPECT_EQ(journal.only({"Ping"}), "");
        // The entry has to leave the queue, not just be skipped when it falls due.
        EXPECT_EQ(engine.scheduler().pendingInvokes(), 0u);
    }
}

TEST_F(DelayedCall, KeepsRunningOnAnInactiveObject) {
    Recorder& r = recorded("A");
    r.invoke("Ping", 0.125f);
    r.object().setActive(false);
    journal.take();
    step(2, 0.125);
    EXPECT_EQ(journal.only({"Ping"}), "A.Ping");
}

TEST_F(DelayedCall, UnknownOrParameterisedMethodIsRejectedWithItsName) {
    struct Case {
        const char* method;
        const char* why;
    };
    Speaker& s = engine.createObject("S").addComponent<Speaker>();
    for (const Case& c : {Case{"Nope", "unknown"}, Case{"Say", "takes an argument"}}) {
        SCOPED_TRACE(c.why);
        // Captured afresh for each case, so the message of one refusal cannot satisfy the checks
        // of the other.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(s.invoke(c.method, 0.1f));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Speaker"), std::string::npos) << err;
        EXPECT_NE(err.find(c.method), std::string::npos) << err;
        EXPECT_FALSE(s.isInvoking(c.method));
    }
    EXPECT_EQ(engine.scheduler().pendingInvokes(), 0u);
}

TEST_F(DelayedCall, ZeroDelayFromADelayedCallWaitsForTheNextFrame) {
    Recorder& r = recorded("A");
    // Ping queues itself again from inside its own call. If a zero delay counted as due in the
    // same phase, the frame would never end.
    r.actions["Ping"] = [&] { r.invoke("Ping", 0); };
    r.invoke("Ping", 0);
    for (int frame = 0; frame < 3; ++frame) {
        journal.take();
        step();
        EXPECT_EQ(journal.only({"Ping"}), "A.Ping") << "once a frame, frame " << frame;
    }
}

}  // namespace
}  // namespace rc::coretest
