// Colliders and rigid bodies as scene data: which body a collider belongs to, the reflected
// fields a scene sets, copies, and bad values reported with the object's path.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace rc {
namespace {

// Two trees cover the three outcomes. The back trigger has no body on itself or on Bed, so the
// search climbs two levels to Truck. Load carries its own body, which wins over the truck's. Rock
// has neither a body nor a parent, so the answer is null.
TEST(Colliders, AttachedRigidbodyIsTheNearestOnTheObjectOrAbove) {
    resetProcessState();
    Engine engine;
    Object& truck = engine.createObject("Truck");
    auto& truckBody = truck.addComponent<Rigidbody>();
    Object& bed = engine.createObject("Bed", &truck);
    Object& back = engine.createObject("DumperBackTrigger", &bed);
    auto& backCol = back.addComponent<BoxCollider>();
    Object& load = engine.createObject("Load", &bed);
    auto& loadBody = load.addComponent<Rigidbody>();
    auto& loadCol = load.addComponent<SphereCollider>();
    Object& loose = engine.createObject("Rock");
    auto& rockCol = loose.addComponent<MeshCollider>();

    EXPECT_EQ(backCol.attachedRigidbody(), &truckBody);
    EXPECT_EQ(loadCol.attachedRigidbody(), &loadBody);
    EXPECT_EQ(rockCol.attachedRigidbody(), nullptr);
    // Only the body component is destroyed, so Load and its collider live on and the search passes
    // Load and Bed to reach Truck.
    engine.destroy(loadBody);
    engine.frame(0);
    EXPECT_EQ(loadCol.attachedRigidbody(), &truckBody);
}

// The body a collider belongs to is remembered between asks; every change that gives it
// another body must still show at once.
TEST(Colliders, AttachedRigidbodyFollowsNewBodiesMovesAndRemovals) {
    resetProcessState();
    Engine engine;
    Object& yard = engine.createObject("Yard");
    Object& crate = engine.createObject("Crate", &yard);
    auto& col = crate.addComponent<BoxCollider>();
    // This ask matters beyond its own check: it gives the collider a "no body" answer to remember,
    // which the body added above must then undo.
    EXPECT_EQ(col.attachedRigidbody(), nullptr);

    auto& yardBody = yard.addComponent<Rigidbody>();  // a body appears above, nothing moved
    EXPECT_EQ(col.attachedRigidbody(), &yardBody);

    auto& own = crate.addComponent<Rigidbody>();  // a nearer one
    EXPECT_EQ(col.attachedRigidbody(), &own);
    crate.transform().setPosition({4, 0, 0});  // moving keeps the body on its own object
    EXPECT_EQ(col.attachedRigidbody(), &own);

    // The crate stays under the yard, so once its own body stops counting, the next one up is
    // found again.
    engine.destroy(own);  // gone at once, not at the end of the frame
    EXPECT_EQ(col.attachedRigidbody(), &yardBody);

    Object& truck = engine.createObject("Truck");
    auto& truckBody = truck.addComponent<Rigidbody>();
    (void)col.attachedRigidbody();
    // The ask just before this was made after the truck got its body and still finds the yard's,
    // so only the change of parent can make the next answer right.
    crate.setParent(&truck, false);  // onto an older body, the local pose kept
    EXPECT_EQ(col.attachedRigidbody(), &truckBody);
    // As a root whose own body was destroyed earlier, the crate has nowhere left to find one.
    crate.setParent(nullptr);
    EXPECT_EQ(col.attachedRigidbody(), nullptr);
    engine.frame(0.02f);  // the destroyed body is freed
    EXPECT_EQ(col.attachedRigidbody(), nullptr);
}

// Works on a bare registry, with no engine or objects: the class and field descriptions alone must
// be enough.
TEST(Colliders, RegistryKnowsEveryPhysicsClassAndItsSceneFields) {
    Registry registry;
    registerPhysicsComponents(registry);
    struct Case {
        const char* type;
        const char* field;
        const char* kind;
    };
    const Case cases[] = {
        {"BoxCollider", "isTrigger", "bool"},
        {"BoxCollider", "size", "vector3"},
        {"SphereCollider", "radius", "float"},
        {"CapsuleCollider", "direction", "int"},
        {"MeshCollider", "convex", "bool"},
        {"MeshCollider", "layer", "int"},
        {"Rigidbody", "isKinematic", "bool"},
        {"DrivingController", "canControl", "bool"},
        {"DrivingController", "handbrakeInput", "float"},
        {"VehicleCamera", "distance", "float"},
    };
    for (const Case& c : cases) {
        // Names the failing row, such as "BoxCollider.size". The ASSERTs below end the whole test,
        // because the lines after them dereference the pointers.
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* t = registry.find(c.type);
        ASSERT_NE(t, nullptr);
        const FieldInfo* f = t->field(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type.describe(), c.kind);
    }
    // These lookups are dereferenced unchecked, which holds because the loop has already asserted
    // that both classes are registered.
    EXPECT_TRUE(registry.find("MeshCollider")->isA(Collider::type()));
    const FieldInfo* cam = registry.find("DrivingController")->field("cameraConfig");
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->optional);
}

TEST(Colliders, ACopyKeepsTheSettingsButIsANewParty) {
    resetProcessState();
    Engine engine;
    Object& rock = engine.createObject("Rock");
    auto& c = rock.addComponent<CapsuleCollider>();
    c.setTrigger(true);
    c.setRadius(0.25f);
    c.setDirection(2);
    c.setLayer(5);
    Object& copy = engine.instantiate(rock);
    auto* cc = copy.getComponent<CapsuleCollider>();
    ASSERT_NE(cc, nullptr);
    EXPECT_TRUE(cc->isTrigger());
    EXPECT_EQ(cc->radius(), 0.25f);
    EXPECT_EQ(cc->layer(), 5);
    // Direction 2 is the z axis, so the copied setting is also checked through the vector derived
    // from it.
    EXPECT_EQ(cc->axis(), Vec3(0, 0, 1));
    // A serial copied along with the settings would be equal and fail here; the copy must count as
    // made after its source.
    EXPECT_GT(cc->serial(), c.serial());
}

TEST(Colliders, BadSceneValuesAreReportedWithThePathAndReplaced) {
    resetProcessState();
    // Each row sets one bad value with build, then names the text expected on stderr and tests
    // with fixed what replaced the value: layer 40 becomes 0, direction 3 becomes 1, mesh "teapot"
    // becomes "box", mass -2 becomes 1.
    struct Case {
        const char* name;
        std::function<void(Object&)> build;
        std::function<bool(Object&)> fixed;
        const char* message;
    };
    const Case cases[] = {
        {"layer", [](Object& o) { o.addComponent<BoxCollider>().setLayer(40); },
         [](Object& o) { return o.getComponent<BoxCollider>()->layer() == 0; },
         "BoxCollider on '/Level/Piece': layer 40 is outside 0..31"},
        {"capsule axis", [](Object& o) { o.addComponent<CapsuleCollider>().setDirection(3); },
         [](Object& o) { return o.getComponent<CapsuleCollider>()->direction() == 1; },
         "CapsuleCollider on '/Level/Piece': direction 3"},
        {"mesh", [](Object& o) { o.addComponent<MeshCollider>().setMesh("teapot"); },
         [](Object& o) { return o.getComponent<MeshCollider>()->mesh() == "box"; },
         "MeshCollider on '/Level/Piece': unknown mesh \"teapot\""},
        {"mass", [](Object& o) { o.addComponent<Rigidbody>().mass = -2; },
         [](Object& o) { return o.getComponent<Rigidbody>()->mass == 1; },
         "Rigidbody on '/Level/Piece': mass -2 is not above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per row leaves a single Piece at /Level/Piece, carrying only that row's
        // component.
        Engine engine;
        Object& level = engine.createObject("Level");
        // Created dormant so the bad value is in place before the object wakes. Capturing starts
        // after build, so the message has to come from the wake.
        Object& piece = engine.createDormant("Piece", &level);
        c.build(piece);
        ::testing::internal::CaptureStderr();
        engine.wake(piece);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Searches for a part of the output, since a row may give only the start of its message,
        // as the capsule's does.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_TRUE(c.fixed(piece));
    }
}

}  // namespace
}  // namespace rc
