// Instantiate: a copy of a subtree placed at a pose, its internal references pointing at
// the copies, outside references kept, and its lifecycle running at once.

#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

/// References of every shape, and what awake saw of them.
class Holder : public Behaviour<Holder> {
public:
    static constexpr const char* kTypeName = "Holder";
    static void describe(TypeBuilder<Holder>& t) {
        t.field("arm", &Holder::arm)
            .optional()
            .field("world", &Holder::world)
            .optional()
            .field("partner", &Holder::partner)
            .optional()
            .field("parts", &Holder::parts)
            .optional()
            .field("count", &Holder::count)
            .field("onClick", &Holder::onClick)
            .optional();
    }
    void awake() override { armInMyTreeAtAwake = arm && arm->isDescendantOf(object()); }

    Ref<Object> arm;        // inside the subtree
    Ref<Object> world;      // outside it
    Ref<Recorder> partner;  // a component inside
    std::vector<Ref<Object>> parts;
    int count = 0;
    Binding onClick;
    int notReflected = 0;  // copied by the class's copy constructor
    bool armInMyTreeAtAwake = false;
};

class Instantiate : public CoreTest {
protected:
    Instantiate() {
        Object& world = engine.createObject("World");
        prefab = &engine.createObject("Truck");
        Object& arm = engine.createObject("Arm", prefab);
        Object& bed = engine.createObject("Bed", prefab);
        bed.setActive(false);
        partner = &arm.addComponent<Recorder>();
        partner->setEnabled(false);
        holder = &prefab->addComponent<Holder>();
        holder->arm = arm.ref();
        holder->world = world.ref();
        holder->partner = partner->refAs<Recorder>();
        holder->parts = {arm.ref(), world.ref(), bed.ref()};
        holder->count = 7;
        holder->notReflected = 3;
        holder->onClick = Binding{partner->ref(), "Ping", {}};
        prefab->transform().setPosition({1, 2, 3});
        prefab->setTag("Vehicle");
        step();
        journal.take();
    }
    Object* prefab = nullptr;
    Holder* holder = nullptr;
    Recorder* partner = nullptr;
};

TEST_F(Instantiate, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    Object& copy = engine.instantiate(*prefab, nullptr, {10, 0, 0}, quatFromEuler({0, 90, 0}));
    ASSERT_NE(&copy, prefab);
    Holder* h = copy.getComponent<Holder>();
    ASSERT_NE(h, nullptr);
    Object* arm = copy.findChild("Arm");
    Object* bed = copy.findChild("Bed");
    ASSERT_TRUE(arm && bed);
    EXPECT_EQ(h->arm.get(), arm);
    EXPECT_EQ(h->world.get(), engine.find("World")) << "outside the subtree: kept";
    EXPECT_EQ(h->partner.get(), arm->getComponent<Recorder>());
    ASSERT_EQ(h->parts.size(), 3u);
    EXPECT_EQ(h->parts[0].get(), arm);
    EXPECT_EQ(h->parts[1].get(), engine.find("World"));
    EXPECT_EQ(h->parts[2].get(), bed) << "inactive objects of the copy too";
    EXPECT_EQ(h->onClick.target.get(), arm->getComponent<Recorder>()) << "bindings too";
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->notReflected, 3);
    EXPECT_TRUE(h->armInMyTreeAtAwake) << "awake ran after the remap";
    EXPECT_EQ(holder->arm.get(), prefab->findChild("Arm")) << "the original is untouched";
}

TEST_F(Instantiate, CopyIsPlacedAtThePoseAndKeepsFlagsAndTags) {
    Object& parent = engine.createObject("Parent");
    parent.transform().setPosition({0, 0, 5});
    parent.transform().setLocalEulerAngles({0, 0, 90});
    const Quat rot = quatFromEuler({0, 45, 0});
    Object& copy = engine.instantiate(*prefab, &parent, {4, 5, 6}, rot);
    EXPECT_EQ(copy.parent(), &parent);
    const Vec3 p = copy.transform().position();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_NEAR(p.z, 6, 1e-4);
    EXPECT_NEAR(std::abs(glm::dot(copy.transform().rotation(), rot)), 1, 1e-5);
    EXPECT_EQ(copy.tag(), "Vehicle");
    EXPECT_FALSE(copy.findChild("Bed")->activeSelf());
    EXPECT_FALSE(copy.findChild("Arm")->getComponent<Recorder>()->enabled());

    Object& samePose = engine.instantiate(*prefab);
    EXPECT_EQ(samePose.transform().position(), prefab->transform().position());
    EXPECT_EQ(engine.findAllWithTag("Vehicle").size(), 3u);
}

TEST_F(Instantiate, CopyAwakesAtOnceAndStartsNextFrame) {
    partner->setEnabled(true);
    step();  // the original starts
    journal.take();
    engine.instantiate(*prefab);
    EXPECT_EQ(journal.take(), "Arm.awake Arm.onEnable");
    step();
    EXPECT_EQ(journal.only({"start"}), "Arm.start") << "the copy starts once, on its own";
}

TEST_F(Instantiate, InactiveOriginalGivesAnInactiveCopyThatAwakesWhenActivated) {
    partner->setEnabled(true);
    prefab->setActive(false);
    journal.take();
    Object& copy = engine.instantiate(*prefab);
    EXPECT_EQ(journal.take(), "");
    copy.setActive(true);
    EXPECT_EQ(journal.take(), "Arm.awake Arm.onEnable");
}

TEST_F(Instantiate, ComponentsDestroyedThisFrameAreNotCopied) {
    engine.destroy(*partner);
    engine.destroy(*prefab->findChild("Bed"));
    Object& copy = engine.instantiate(*prefab);
    EXPECT_EQ(copy.findChild("Arm")->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(copy.findChild("Bed"), nullptr);
    EXPECT_EQ(copy.getComponent<Holder>()->partner.get(), partner)
        << "points at the original until it is freed";
    step();
    EXPECT_FALSE(copy.getComponent<Holder>()->partner);
}

}  // namespace
}  // namespace rc::coretest
