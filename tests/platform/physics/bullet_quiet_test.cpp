// Quiet steps on the Bullet backend: while nothing moves, the backend hands the world last
// step's pairs without reading the manifolds again, and the world keeps its contacts and
// sends stays only to the sides that hear. Each case changes one thing in a resting scene
// and compares, step by step, what two identical scenes report: one on the backend as it
// is, one on the same backend made to read every manifold again at every step. The reports
// and the poses must be the same, and the change must show in the reports.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/physics/physics_fixture.h"

namespace rc::phystest {
namespace {

/// The Bullet backend that never says its pairs are unchanged: every step collects anew.
class ReadingEveryStep : public ContactBackend {
public:
    explicit ReadingEveryStep(PhysicsWorld& w) : inner_(std::make_unique<BulletBackend>(w)) {}
    void step(float dt) override { inner_->step(dt); }
    void collectPairs(std::vector<ColliderPair>& out) override { inner_->collectPairs(out); }
    void collectImpacts(std::vector<Impact>& out) override { inner_->collectImpacts(out); }
    void colliderJoined(Collider& c) override { inner_->colliderJoined(c); }
    void colliderChanged(Collider& c) override { inner_->colliderChanged(c); }
    void colliderLeft(Collider& c) override { inner_->colliderLeft(c); }
    void sceneUnloading() override { inner_->sceneUnloading(); }
    bool movesBodies() const override { return true; }
    BulletBackend& inner() { return *inner_; }

private:
    std::unique_ptr<BulletBackend> inner_;
};

/// One scene of the cases: a ground, a slab on a frame with a crate resting across it, a
/// rock resting on the ground inside a trigger zone, a ball held up by nothing yet and a
/// spare parent. The ground and the rock hear nothing; the rest log what they hear.
struct Scene {
    Engine engine;
    PhysicsWorld* world = nullptr;
    BulletBackend* bullet = nullptr;
    std::vector<std::string> log;
    Object* ground = nullptr;
    Object* frame = nullptr;
    Object* slab = nullptr;
    Object* crate = nullptr;
    Object* rock = nullptr;
    Object* zone = nullptr;
    Object* elsewhere = nullptr;

    explicit Scene(bool readEveryStep) {
        world = &engine.addSystem<PhysicsWorld>();
        if (readEveryStep) {
            auto backend = std::make_unique<ReadingEveryStep>(*world);
            bullet = &backend->inner();
            world->setBackend(std::move(backend));
        } else {
            useBulletPhysics(*world);
            bullet = static_cast<BulletBackend*>(world->backend());
        }
        ground = &box("Ground", {0, -0.5f, 0}, {200, 1, 200}, false, nullptr, false);
        frame = &engine.createObject("Frame");
        frame->transform().setPosition({0, 2, 0});
        slab = &box("Slab", {0, 2, 0}, {2, 0.2f, 2}, false, frame, true);
        crate = &box("Crate", {0.7f, 2.6f, 0}, {1, 1, 1}, false, nullptr, true);
        crate->addComponent<Rigidbody>().mass = 10;
        rock = &box("Rock", {6, 0.5f, 0}, {1, 1, 1}, false, nullptr, false);
        rock->addComponent<Rigidbody>().mass = 10;
        zone = &box("Zone", {6, 1, 0}, {3, 2, 3}, true, nullptr, true);
        elsewhere = &engine.createObject("Elsewhere");
        elsewhere->transform().setPosition({0, 20, 0});
    }
    Object& box(const std::string& name, Vec3 at, Vec3 size, bool trigger, Object* parent,
                bool hears) {
        Object& o = engine.createObject(name, parent);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        if (hears) listen(o);
        return o;
    }
    void listen(Object& o) { o.addComponent<ContactLog>().log = &log; }
    void step() { engine.frame(Time::kFixedDelta); }
    bool asleep(Object& o) { return bullet->isAsleep(*o.getComponent<Rigidbody>()); }
    std::string take() {
        std::string out;
        for (const auto& l : log) out += (out.empty() ? "" : " ") + l;
        log.clear();
        return out;
    }
    /// Every body's pose, bit for bit as the engine holds it.
    std::vector<float> poses() {
        std::vector<float> out;
        for (Object* o : {crate, rock}) {
            const Vec3 p = o->transform().position();
            const Quat q = o->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    }
};

TEST(BulletQuietSteps, EveryChangeToARestingSceneReportsAsWhenEveryManifoldIsReadAgain) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"nothing changed", [](Scene&) {}},
        {"slab shrunk by a script",
         [](Scene& s) {
             s.slab->getComponent<BoxCollider>()->setSize({0.1f, 0.2f, 0.1f});
         }},
        {"slab's center moved away",
         [](Scene& s) {
             s.slab->getComponent<Collider>()->setCenter({3, 0, 0});
         }},
        {"slab made a trigger",
         [](Scene& s) { s.slab->getComponent<Collider>()->setTrigger(true); }},
        {"slab put on a layer the crate's does not pair with",
         [](Scene& s) {
             s.world->layers().set(0, 5, false);
             s.slab->getComponent<Collider>()->setLayer(5);
         }},
        {"slab's collider disabled",
         [](Scene& s) { s.slab->getComponent<Collider>()->setEnabled(false); }},
        {"rock's collider disabled and enabled again",
         [](Scene& s) {
             s.rock->getComponent<Collider>()->setEnabled(false);
             s.step();
             s.rock->getComponent<Collider>()->setEnabled(true);
         }},
        {"rock lifted out of the zone by a script",
         [](Scene& s) {
             s.rock->transform().setPosition({6, 4, 0});
         }},
        {"crate made to hop by a script, its manifold with the slab kept",
         [](Scene& s) {
             s.crate->getComponent<Rigidbody>()->velocity = {0, 0.5f, 0};
         }},
        {"crate pushed off the slab by a script",
         [](Scene& s) {
             s.crate->getComponent<Rigidbody>()->velocity = {3, 0, 0};
         }},
        {"slab's frame moved away",
         [](Scene& s) {
             s.frame->transform().setPosition({3, 2, 0});
         }},
        {"slab moved under another parent, keeping its local pose",
         [](Scene& s) { s.slab->setParent(s.elsewhere, false); }},
        {"slab deactivated", [](Scene& s) { s.slab->setActive(false); }},
        {"zone deactivated and activated again",
         [](Scene& s) {
             s.zone->setActive(false);
             s.step();
             s.zone->setActive(true);
         }},
        {"slab's collider destroyed",
         [](Scene& s) {
             s.engine.destroy(*s.slab->getComponent<Collider>());
             s.engine.frame(0);
         }},
        {"a second collider added to the rock",
         [](Scene& s) {
             auto& c = s.rock->addComponent<BoxCollider>();
             c.setSize({0.5f, 0.5f, 0.5f});
             c.setCenter({0, 1, 0});
         }},
        {"a ball dropped onto the sleeping rock",
         [](Scene& s) {
             Object& ball = s.box("Ball", {6, 1.6f, 0}, {0.5f, 0.5f, 0.5f}, false, nullptr, true);
             ball.addComponent<Rigidbody>().mass = 50;
         }},
        {"a hearer added to the ground under the resting rock",
         [](Scene& s) { s.listen(*s.ground); }},
        {"a hearer added to the rock inside the zone", [](Scene& s) { s.listen(*s.rock); }},
        {"the zone's hearer destroyed",
         [](Scene& s) { s.engine.destroy(*s.zone->getComponent<ContactLog>()); }},
    };
    std::string unchanged;  // what the scene reports after nothing changed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProcessState();
        Scene quiet(false), reading(true);
        for (Scene* s : {&quiet, &reading})
            for (int i = 0; i < 100; ++i) s->step();  // everything comes to rest
        ASSERT_TRUE(quiet.asleep(*quiet.crate) && quiet.asleep(*quiet.rock));
        for (Scene* s : {&quiet, &reading}) {
            for (int i = 0; i < 5; ++i) s->step();  // quiet steps
            s->log.clear();
            c.change(*s);
        }
        std::string heard;
        for (int i = 0; i < 40; ++i) {
            quiet.step();
            reading.step();
            const std::string q = quiet.take(), r = reading.take();
            ASSERT_EQ(q, r) << "step " << i << " after the change";
            ASSERT_EQ(quiet.poses(), reading.poses()) << "step " << i << " after the change";
            heard += q + "|";
        }
        if (unchanged.empty())
            unchanged = heard;
        else
            EXPECT_NE(heard, unchanged) << "the change did not show in the reports";
    }
}

// A resting scene stays quiet for as long as nothing moves: each step the same stays reach
// the same hearers, and a side with no hearer costs no report.
TEST(BulletQuietSteps, AQuietSceneReportsTheSameStaysEveryStep) {
    resetProcessState();
    Scene s(false);
    for (int i = 0; i < 100; ++i) s.step();
    s.take();
    s.step();
    const std::string first = s.take();
    EXPECT_NE(first.find("Zone:TriggerStay:Rock"), std::string::npos) << first;
    EXPECT_NE(first.find("Crate:CollisionStay:Slab"), std::string::npos) << first;
    EXPECT_NE(first.find("Slab:CollisionStay:Crate"), std::string::npos) << first;
    EXPECT_EQ(first.find("Ground:"), std::string::npos) << "the ground has no hearer";
    for (int i = 0; i < 50; ++i) {
        s.step();
        ASSERT_EQ(s.take(), first) << "step " << i;
    }
}

}  // namespace
}  // namespace rc::phystest
