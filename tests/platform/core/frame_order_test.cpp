// The frame's phases in their order: starts, fixed steps (components, then systems),
// update (components, then systems), delayed calls and routines, late update, destruction,
// end of frame.

#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

/// A system that writes its hooks into the journal.
class PhaseProbe : public EngineSystem {
public:
    explicit PhaseProbe(Journal& j) : journal_(j) {}
    void fixedStep(float dt) override {
        journal_.add("sys.fixedStep");
        fixedDt = dt;
    }
    void update(float) override { journal_.add("sys.update"); }
    void lateUpdate(float) override { journal_.add("sys.lateUpdate"); }
    void endFrame() override { journal_.add("sys.endFrame"); }
    void sceneUnloading() override { journal_.add("sys.sceneUnloading"); }
    float fixedDt = 0;

private:
    Journal& journal_;
};

class FrameOrder : public CoreTest {
protected:
    FrameOrder() : probe(engine.addSystem<PhaseProbe>(journal)) {}
    PhaseProbe& probe;
};

Routine everyFrame(Journal& j) {
    for (;;) {
        co_await waitFrame();
        j.add("A.routine");
    }
}

TEST_F(FrameOrder, PhasesRunInTheirOrder) {
    Recorder& a = recorded("A");
    recorded("Victim");
    a.actions["start"] = [&] { a.startRoutine(everyFrame(journal)); };
    a.actions["update"] = [&] { a.invoke("Ping", 0); };
    a.actions["lateUpdate"] = [&] {
        if (Object* v = engine.find("Victim")) engine.destroy(*v);
    };
    journal.take();
    step(1, 0.02);  // one fixed step a frame
    EXPECT_EQ(journal.only({"start"}), "A.start Victim.start");
    recorded("Victim");
    journal.take();

    step(1, 0.02);
    EXPECT_EQ(journal.take(),
              "Victim.start "
              "A.fixedUpdate Victim.fixedUpdate sys.fixedStep "
              "A.update Victim.update sys.update "
              "A.Ping A.routine "
              "A.lateUpdate sys.lateUpdate "
              "Victim.onDisable Victim.onDestroy "
              "sys.endFrame");
    EXPECT_FLOAT_EQ(probe.fixedDt, Time::kFixedDelta);
}

TEST_F(FrameOrder, SeveralFixedStepsComeBeforeUpdateAndNoneWhenTooShort) {
    recorded("A");
    step(1, 0.02);
    journal.take();
    step(1, 0.05);  // two steps, 0.01 s left over
    EXPECT_EQ(journal.take(),
              "A.fixedUpdate sys.fixedStep A.fixedUpdate sys.fixedStep A.update sys.update "
              "A.lateUpdate sys.lateUpdate sys.endFrame");
    journal.take();
    step(1, 0.005);  // 0.015 s accumulated: no step yet
    EXPECT_EQ(journal.only({"fixedUpdate", "fixedStep"}), "");
    journal.take();
    step(1, 0.005);
    EXPECT_EQ(journal.only({"fixedUpdate", "fixedStep"}), "A.fixedUpdate sys.fixedStep");
}

TEST_F(FrameOrder, ClearSceneTellsTheSystemsFirst) {
    recorded("A");
    journal.take();
    engine.clearScene();
    EXPECT_EQ(journal.take(), "sys.sceneUnloading A.onDisable A.onDestroy");
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(FrameOrder, ClearSceneFromAnUpdateFinishesTheFrameSafely) {
    Recorder& a = recorded("A");
    recorded("B");
    step();
    bool touched = false;
    a.actions["update"] = [&] {
        engine.clearScene();
        touched = a.enabled();  // the script goes on after the call, as scripts do
    };
    journal.take();
    step();
    EXPECT_TRUE(touched);
    const std::string log = journal.take();
    EXPECT_EQ(log.find("B.update"), std::string::npos) << log;
    EXPECT_EQ(log.find("A.lateUpdate"), std::string::npos) << log;
    EXPECT_EQ(engine.find("A"), nullptr);
    recorded("C");
    step();
    EXPECT_EQ(journal.only({"start"}), "C.start") << "the engine runs on";
}

}  // namespace
}  // namespace rc::coretest

namespace rc::coretest {
namespace {

class OtherSystem : public EngineSystem {};
class DerivedProbe : public PhaseProbe {
public:
    using PhaseProbe::PhaseProbe;
};

// Each engine finds its own systems by their exact class; one it lacks is nullptr.
TEST_F(FrameOrder, SystemsAreFoundByTheirClassInTheirOwnEngine) {
    EXPECT_EQ(engine.findSystem<PhaseProbe>(), &probe);
    EXPECT_EQ(&engine.system<PhaseProbe>(), &probe);
    EXPECT_EQ(engine.findSystem<OtherSystem>(), nullptr);
    EXPECT_EQ(engine.findSystem<DerivedProbe>(), nullptr)
        << "a base class's system is not a derived one";

    Engine second;
    EXPECT_EQ(second.findSystem<PhaseProbe>(), nullptr);
    OtherSystem& other = second.addSystem<OtherSystem>();
    auto& derived = second.addSystem<DerivedProbe>(journal);
    EXPECT_EQ(second.findSystem<OtherSystem>(), &other);
    EXPECT_EQ(second.findSystem<DerivedProbe>(), &derived);
    EXPECT_EQ(second.findSystem<PhaseProbe>(), nullptr);
    EXPECT_EQ(engine.findSystem<OtherSystem>(), nullptr) << "systems stay with their engine";
}

}  // namespace
}  // namespace rc::coretest
