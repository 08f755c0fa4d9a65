// A collider on no body that takes another shape while the game runs (a pile that grows, a
// zone resized by a script) is made again in the memory its Bullet object and box had, and
// placed once: Bullet sees the same calls as for a collider made anew, so every pose,
// velocity, sleep and contact report is what it was, step by step and bit for bit.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "tests/platform/physics/bullet_fixture.h"

namespace rc::phystest {
namespace {

/// What a Bullet shape is to the detection, as bits: its type, margin, local box and, for a
/// box, its extents as kept.
std::vector<uint32_t> bitsOf(const btCollisionShape& s) {
    std::vector<uint32_t> out{static_cast<uint32_t>(s.getShapeType())};
    auto add = [&](const btVector3& v) {
        for (int i = 0; i < 3; ++i) out.push_back(std::bit_cast<uint32_t>(v[i]));
    };
    out.push_back(std::bit_cast<uint32_t>(s.getMargin()));
    add(s.getLocalScaling());
    btVector3 lo, hi;
    s.getAabb(btTransform::getIdentity(), lo, hi);
    add(lo);
    add(hi);
    if (s.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(s);
        add(box.getImplicitShapeDimensions());
        add(box.getHalfExtentsWithMargin());
    }
    return out;
}

TEST(BulletReshape, AShapeMadeAgainIsTheShapeMadeAnewAndABoxKeepsItsMemory) {
    Engine engine;
    Object& o = engine.createObject("Shapes");
    auto& box = o.addComponent<BoxCollider>();
    box.setSize({1.8f, 1.2f, 1.4f});
    auto& meshBox = o.addComponent<MeshCollider>();
    meshBox.setSize({2, 0.5f, 3});
    auto& cylinder = o.addComponent<MeshCollider>();
    cylinder.setMesh("cylinder");
    cylinder.setSize({1, 2, 1});
    auto& ball = o.addComponent<SphereCollider>();
    ball.setRadius(0.7f);
    auto& capsule = o.addComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(2);
    struct Case {
        const char* name;
        const Collider* from;
        Vec3 fromScale;
        const Collider* to;
        Vec3 toScale;
        bool moving;      // the key of a rigid body's collider
        bool sameMemory;  // a box made again where the old box was
    };
    const Case cases[] = {
        {"a box grown", &box, Vec3(0.1f), &box, Vec3(0.1037f), false, true},
        {"a box flattened to nothing", &box, Vec3(1), &box, Vec3(1, 0, 1), false, true},
        {"a box turned inside out", &box, Vec3(1), &box, Vec3(-2, 1, 1), false, true},
        {"a mesh box grown", &meshBox, Vec3(1), &meshBox, Vec3(1.5f), false, true},
        {"a mesh box as a body's hull", &meshBox, Vec3(1), &meshBox, Vec3(2), true, true},
        {"a box that becomes a mesh cylinder", &meshBox, Vec3(1), &cylinder, Vec3(1), false, false},
        {"a cylinder's hull that becomes a box", &cylinder, Vec3(1), &box, Vec3(1), true, false},
        {"a sphere grown", &ball, Vec3(1), &ball, Vec3(3), false, false},
        {"a box that becomes a capsule", &box, Vec3(1), &capsule, Vec3(1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltShape shape = buildShape(shapeKeyOf(*c.from, c.fromScale, c.moving));
        const btCollisionShape* before = shape.shape.get();
        const ShapeKey key = shapeKeyOf(*c.to, c.toScale, c.moving);
        remakeShape(shape, key);
        const BuiltShape fresh = buildShape(key);
        ASSERT_TRUE(shape.shape && fresh.shape);
        EXPECT_EQ(bitsOf(*shape.shape), bitsOf(*fresh.shape));
        EXPECT_EQ(shape.mesh != nullptr, fresh.mesh != nullptr);
        EXPECT_EQ(shape.shape.get() == before, c.sameMemory);
    }
}

/// A ground with a crate sliding over it, a pile (a parent object whose scale grows each
/// step, as poured mud does) with a trigger and a solid kerb under it, a zone a script widens
/// each step, and a rock resting on the kerb; each step records every body's pose,
/// velocities and sleep as bits, and the reports.
struct Site : BulletScene {
    explicit Site(bool inPlace) {
        bullet->setRemakeInPlace(inPlace);
        box("Ground", nullptr, {0, -0.5f, 0}, {60, 1, 60});
        pile = &engine.createObject("Pile");
        pile->transform().setPosition({0, 0, 0});
        pile->transform().setLocalScale(Vec3(0.2f));
        box("Load", pile, {0, 1, 0}, {2, 2, 2}, true);
        box("Kerb", pile, {3, 0.5f, 0}, {2, 1, 2});
        zone = &box("Zone", nullptr, {-1, 1, 2.5f}, {1, 2, 1}, true);
        Object& crate = box("Crate", nullptr, {-4, 0.5f, 0.3f});
        body(crate, 20).velocity = {3, 0, 0};
        body(box("Rock", nullptr, {0.6f, 0.5f, 0}, {0.4f, 0.4f, 0.4f}), 5);
        body(box("Far", nullptr, {20, 0.5f, 0}), 5);
    }

    /// A box at `at` in its parent's space.
    Object& box(std::string name, Object* parent, Vec3 at, Vec3 size = {1, 1, 1},
                bool trigger = false) {
        Object& o = BulletScene::box(std::move(name), at, size, trigger, parent);
        o.transform().setLocalPosition(at);
        return o;
    }

    Object* pile = nullptr;
    Object* zone = nullptr;
};

TEST(BulletReshape, ShapesMadeAgainInPlaceGiveWhatShapesMadeAnewGive) {
    struct Case {
        const char* name;
        std::function<void(Site&, int step)> act;  // before each step
        const char* meets;  // a report that shows the shape that changed met something
    };
    const Case cases[] = {
        {"the pile grows",
         [](Site& s, int) {
             s.pile->transform().setLocalScale(s.pile->transform().localScale() * 1.01f);
         },
         "Load:TriggerEnter:Rock"},
        {"the pile grows and moves",
         [](Site& s, int step) {
             s.pile->transform().setLocalScale(s.pile->transform().localScale() * 1.01f);
             s.pile->transform().setPosition({0.01f * static_cast<float>(step), 0, 0});
         },
         "Load:TriggerEnter:Rock"},
        {"the pile grows in bursts, sometimes shrinking",
         [](Site& s, int step) {
             if (step % 7 < 3)
                 s.pile->transform().setLocalScale(s.pile->transform().localScale() *
                                                   (step % 21 == 0 ? 0.8f : 1.06f));
         },
         "Load:TriggerEnter:Rock"},
        {"the zone widens and its layer changes once",
         [](Site& s, int step) {
             auto& c = *s.zone->getComponent<BoxCollider>();
             c.setSize(c.size() + Vec3(0.05f, 0, 0.02f));
             if (step == 60) c.setLayer(2);
         },
         "Zone:TriggerEnter:Crate"},
        {"a heap starts growing round a crate pushed along two kerbs",
         [](Site& s, int step) {
             if (step == 0) {
                 // The sled falls inside the heap onto the kerbs: its manifold with the heap
                 // comes before those with the kerbs.
                 Object& heap = s.engine.createObject("Heap");
                 heap.transform().setPosition({0, 0, -8});
                 s.box("Mound", &heap, {0, 1, 0}, {3, 2, 3}, true);
                 s.box("Left", nullptr, {-0.5f, 0.2f, -8}, {0.6f, 0.4f, 10});
                 s.box("Right", nullptr, {0.5f, 0.2f, -8}, {0.6f, 0.4f, 10});
                 s.body(s.box("Sled", nullptr, {0, 1.6f, -8}, {1.6f, 0.4f, 0.8f}), 10);
             }
             if (step >= 40) s.engine.find("Sled")->getComponent<Rigidbody>()->velocity.z = 0.5f;
             if (step >= 60) {
                 Transform& heap = s.engine.find("Heap")->transform();
                 heap.setLocalScale(heap.localScale() * 1.002f);
             }
         },
         "Mound:TriggerEnter:Sled"},
        {"the kerb becomes a trigger for a while",
         [](Site& s, int step) {
             s.pile->transform().setLocalScale(s.pile->transform().localScale() * 1.01f);
             Object& kerb = *s.engine.find("Kerb");
             kerb.getComponent<BoxCollider>()->setTrigger(step >= 50 && step < 90);
         },
         "Kerb:TriggerEnter:Rock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> traces[2];
        std::string logs[2];
        for (int inPlace = 0; inPlace < 2; ++inPlace) {
            Site s(inPlace != 0);
            for (int step = 0; step < 160; ++step) {
                c.act(s, step);
                s.engine.frame(Time::kFixedDelta);
                s.recordBodies(traces[inPlace]);
                s.log.push_back("|");
            }
            logs[inPlace] = s.heard();
        }
        EXPECT_EQ(traces[0], traces[1]);
        EXPECT_EQ(logs[0], logs[1]);
        EXPECT_NE(logs[1].find(c.meets), std::string::npos) << "the replay met nothing";
    }
}

}  // namespace
}  // namespace rc::phystest
