// The vehicle and road-piece prefabs: each loads, and carries the parts, names, tags and
// colliders the tools address; the animated parts move through their buttons.

#include "game/missions/newexcavator.h"
#include "game/vehicles/bulldozer.h"
#include "game/vehicles/crusher.h"
#include "game/vehicles/dumper.h"
#include "game/vehicles/dumper_rocks_counter.h"
#include "game/vehicles/excavator_jaw.h"
#include "game/vehicles/folklifter.h"
#include "game/vehicles/lifting.h"
#include "game/vehicles/roller.h"
#include "game/vehicles/tool_support.h"
#include "platform/anim/particle_system.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/vehicle_camera.h"
#include "platform/services/mesh_explosion.h"
#include "platform/services/minimap_marker.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace {

class PrefabTest : public VehicleFixture {
protected:
    // Adds the prefab to whatever is already loaded and lets it start for one frame. A test that
    // places a second vehicle must therefore clear the scene first.
    void place(const std::string& prefab) {
        load("objects:\n  - {prefab: " + prefab + "}\n");
        frames(1);
    }
    /// A trigger volume, on an object with that name under `root`.
    void expectTrigger(const std::string& path, const std::string& tag = "Untagged") {
        // Failures in here would otherwise point only at this helper, so the path is added to tell
        // which of many calls went wrong.
        SCOPED_TRACE(path);
        rc::BoxCollider* box = at(path).getComponent<rc::BoxCollider>();
        // A failed assert leaves this helper only, before the null pointer is used. The calling
        // test goes on with its next check.
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_TRUE(box->enabled());
        EXPECT_EQ(at(path).tag(), tag);
    }
};

// A placed vehicle has its driving switched off and its body kinematic, so neither input nor
// gravity moves it until both are changed. The transport truck test at the end has to override
// exactly these two settings.
TEST_F(PrefabTest, EveryVehicleDrivesWithItsOwnCameraAndBodyAndWaitsHeldStill) {
    for (const char* name : {"Excavator", "DumpTruck", "Bulldozer", "RoadRoller", "Forklift",
                             "StoneCrusher", "ConcreteMixer", "RoadCleaner"}) {
        SCOPED_TRACE(name);
        engine().clearScene();
        place(name);
        const std::string root = std::string("/") + name;
        auto& drive = get<rc::DrivingController>(root);
        EXPECT_FALSE(drive.enabled());
        // Compares addresses, so the camera settings must be the component on this very vehicle
        // and not merely some camera.
        EXPECT_EQ(drive.cameraConfig.get(), &get<rc::VehicleCamera>(root));
        EXPECT_TRUE(get<rc::Rigidbody>(root).isKinematic);
        EXPECT_FALSE(get<rc::BoxCollider>(root).isTrigger());
        EXPECT_NE(at(root).findChild("Cabin"), nullptr);
    }
}

// The bucket's children are addressed by position, so inserting or reordering a child in the
// prefab breaks this test even if all the names stay the same.
TEST_F(PrefabTest, TheExcavatorBucketHasItsLoadsInTheirPlaces) {
    place("Excavator");
    const std::string bucket = "/Excavator/ArmBase/Boom/Stick/Bucket";
    expectTrigger(bucket);
    // Asserted rather than expected, because the lines below reach as far as child 8.
    ASSERT_EQ(at(bucket).childCount(), 9u);
    EXPECT_EQ(at(bucket).child(0)->name(), "RockLoad");
    EXPECT_NE(at(bucket).child(1)->getComponent<rc::ParticleSystem>(), nullptr);
    EXPECT_EQ(at(bucket).child(8)->name(), "MudLoad");
    // The loads and the effect start hidden. Children 6 and 7 are left out of the list, so nothing
    // is required of them here.
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 8u})
        EXPECT_FALSE(at(bucket).child(i)->activeSelf()) << i;
    EXPECT_FALSE(get<game::ExcavatorJaw>(bucket).enabled());
    // The load-and-dump stages ride on the same bucket; the work spots know the body.
    EXPECT_NE(at(bucket).getComponent<game::newexcavator>(), nullptr);
    expectTrigger("/Excavator/Body");
    // The turn buttons swing the base.
    call("/Excavator", "parentRoration", "RightTurn_Pressed");
    // The button is pressed and not released, so the base turns for the whole second and gets to
    // about 10 degrees.
    advance(1);
    EXPECT_NEAR(at("/Excavator/ArmBase").transform().localEulerAngles().y, 10, 0.3);
}

// Follows the bed through a full cycle: at rest, raised part of the way, held there, raised past
// the tipping point and lowered again. The checks before that cover the triggers and the loads
// lying in the bed.
TEST_F(PrefabTest, TheDumpTruckBedTipsWhileTheRaiseButtonIsHeldAndStaysOnRelease) {
    place("DumpTruck");
    expectTrigger("/DumpTruck/DumperBackTrigger");
    expectTrigger("/DumpTruck/DumperTrigger");
    expectTrigger("/DumpTruck/BedArea", "dumperArea");
    expectTrigger("/DumpTruck/Bed/LoadingVolume");
    // The rear trigger's parent carries the truck's body.
    EXPECT_NE(at("/DumpTruck/DumperBackTrigger").parent()->getComponent<rc::Rigidbody>(), nullptr);
    EXPECT_EQ(at("/DumpTruck/Bed/Rocks-Dumper").childCount(), 5u);
    EXPECT_EQ(at("/DumpTruck/Bed/MudLoad").childCount(), 7u);
    EXPECT_EQ(at("/DumpTruck/Bed/RockLoad").childCount(), 5u);

    // A loose rock falling into the bed is both loaded and counted.
    load("objects:\n  - {prefab: LooseRock}\n");
    touch("/DumpTruck/Bed/LoadingVolume", "/Rock");
    steps(1);
    EXPECT_FALSE(at("/Rock").activeSelf());
    EXPECT_TRUE(active("/DumpTruck/Bed/Rocks-Dumper/Load0"));
    EXPECT_EQ(get<game::DumperRocksCounter>("/DumpTruck/Bed/LoadingVolume").counter, 1);

    auto& truck = get<game::Dumper>("/DumpTruck");
    // The tilt is read through the load lying in the bed, not from the bed itself. From here on
    // this local hides the fixture's load function, so no further scene can be loaded by that name
    // in this test.
    const rc::Ref<rc::Object> load = at("/DumpTruck/Bed/MudLoad").ref();
    advance(1);
    EXPECT_NEAR(game::bedTilt(load), 0, 1e-3);  // at rest until a button is held
    truck.OnPressed_UP();
    advance(0.8);
    truck.OnReleased_UP();
    // After 0.8 s the bed is clearly off its rest, above 5, but not yet tipped. That makes the
    // hold check below meaningful, as the bed could still move either way.
    const float half = game::bedTilt(load);
    EXPECT_GT(half, 5);
    EXPECT_FALSE(game::tipped(half));
    advance(1);
    // A second without a button changes nothing: the bed neither sinks back nor carries on rising.
    EXPECT_NEAR(game::bedTilt(load), half, 1e-3);
    truck.OnPressed_UP();
    advance(1);
    EXPECT_TRUE(game::tipped(game::bedTilt(load)));
    // Up is released before down is pressed, so only one direction is held at a time.
    truck.OnReleased_UP();
    truck.OnPressed_Down();
    // Lowering for 5 s is far longer than the 1.8 s spent raising, so ending at 0 shows that the
    // bed stops at its rest position instead of swinging through it.
    advance(5);
    EXPECT_NEAR(game::bedTilt(load), 0, 1e-3);
}

TEST_F(PrefabTest, TheBladeAndTheMastMoveOnlyWhileTheirButtonsAreHeld) {
    place("Bulldozer");
    expectTrigger("/Bulldozer/BladeArm/Hook");
    expectTrigger("/Bulldozer/Body");
    expectTrigger("/Bulldozer/Roof/Quad");
    // The blade's load is the first child of the blade, as the pile detector shows it.
    EXPECT_EQ(at("/Bulldozer/BladeArm/Hook").child(0)->name(), "BladeLoad");
    auto& dozer = get<game::Bulldozer>("/Bulldozer");
    rc::Transform& arm = at("/Bulldozer/BladeArm").transform();
    rc::Transform& blade = at("/Bulldozer/BladeArm/Hook").transform();
    // The resting height is taken before any button is pressed, since both later height checks
    // compare against it.
    const float rest = blade.position().y;
    // Raising turns the arm 10 degrees in half a second and lifts the blade off the road.
    dozer.OnPressed_UP();
    advance(0.5);
    dozer.OnReleased_UP();
    const float x = arm.localEulerAngles().x;
    // Euler angles are read in the range 0 to 360, so raising by 10 degrees from 0 reads as 350.
    EXPECT_NEAR(x, 350, 0.5);
    const float raised = blade.position().y;
    EXPECT_GT(raised, rest + 0.1f);
    advance(0.5);
    EXPECT_FLOAT_EQ(arm.localEulerAngles().x, x);
    // Lowering brings it back down to the road, and no further than a few degrees below.
    dozer.OnPressed_Down();
    // At the rate seen while raising, 10 degrees in half a second, 3 s would cover 60 degrees. The
    // arm has to be stopped by its lower limit, which the check below puts at about 3.
    advance(3);
    dozer.OnReleased_Down();
    EXPECT_LT(blade.position().y, rest);
    EXPECT_NEAR(arm.localEulerAngles().x, 3, 0.5);

    engine().clearScene();
    place("Forklift");
    auto& lift = get<game::folklifter>("/Forklift");
    lift.OnPressed_UP();
    advance(0.5);
    lift.OnReleased_UP();
    EXPECT_NEAR(at("/Forklift/Mast").transform().localEulerAngles().x, 3, 0.3);
    // The fork slides up to its limit and stops.
    auto& fork = get<game::lifting>("/Forklift/Mast/Fork");
    // The lift button is not released, so it is the limit that must stop the fork.
    fork.pointerdown_liftup();
    advance(3);
    const float y = at("/Forklift/Mast/Fork").transform().localPosition().y;
    EXPECT_GT(y, 0.638f);
    // The fork may pass 0.638 by one frame's travel, 0.5 / 60 or about 0.0083, because the limit
    // can be noticed only after the step that crosses it. The last term allows for rounding.
    EXPECT_LT(y, 0.638f + 0.5f / 60 + 1e-4f);
}

// Four vehicles are placed one after another, with the scene cleared in between. Besides the
// triggers, it checks the one thing each tool relies on, such as the roller's travel or the
// crusher's effects.
TEST_F(PrefabTest, TheRollerCrusherMixerAndCleanerCarryTheirWorkingParts) {
    place("RoadRoller");
    expectTrigger("/RoadRoller/FW");
    expectTrigger("/RoadRoller/RW");
    expectTrigger("/RoadRoller/Clearing");
    expectTrigger("/RoadRoller/MudDetector");
    expectTrigger("/RoadRoller/Body");
    auto& tool = get<game::Roller>("/RoadRoller/Tool");
    tool.OnPressed_Down();
    advance(2);
    // The button is still held after 2 s, so this close match means that the tool has come to rest
    // at its lower stop.
    EXPECT_NEAR(at("/RoadRoller/Tool").transform().localPosition().y, 0.3, 1e-3);

    engine().clearScene();
    place("StoneCrusher");
    EXPECT_NE(at("/StoneCrusher/Crusher_New").getComponent<rc::AudioSource>(), nullptr);
    EXPECT_FALSE(get<rc::BoxCollider>("/StoneCrusher/Crusher_New").isTrigger());
    auto& crusher = get<game::Crusher>("/StoneCrusher");
    // One call must switch on all five effects, which sit under three different rollers.
    crusher.setEffects(true);
    for (const char* fx :
         {"/StoneCrusher/LeftRoller/Sparks", "/StoneCrusher/RightRoller/Sparks",
          "/StoneCrusher/UpperRoller/DustLeft", "/StoneCrusher/UpperRoller/DustRight",
          "/StoneCrusher/UpperRoller/Chips"})
        EXPECT_TRUE(active(fx)) << fx;

    engine().clearScene();
    place("ConcreteMixer");
    expectTrigger("/ConcreteMixer/ejectionArea");
    EXPECT_EQ(at("/ConcreteMixer/ejectionArea").child(0)->name(), "Pour");

    engine().clearScene();
    place("RoadCleaner");
    expectTrigger("/RoadCleaner/Collector");
}

// Several prefabs make objects with another name, such as RoadPatch giving /Patch and LooseRock
// giving /Rock, so the paths below use the object names.
TEST_F(PrefabTest, TheRoadPiecesCarryTheirTagsAndBodies) {
    load(R"(
objects:
  - {prefab: RoadPatch}
  - {prefab: MudHeap}
  - {prefab: LooseRock}
  - {prefab: CrushableRock}
  - {prefab: Hole}
  - {prefab: RocksOutside}
)");
    frames(1);
    expectTrigger("/Patch");
    expectTrigger("/MudHeap", "mud");
    expectTrigger("/Hole", "Ejectmixer2");
    EXPECT_FLOAT_EQ(at("/Hole").child(0)->transform().localScale().x, 10);
    EXPECT_EQ(at("/Rock").tag(), "snowyRock");
    // The loose rock has to fall and be pushed about, so unlike the waiting vehicles its body is
    // not kinematic.
    EXPECT_FALSE(get<rc::Rigidbody>("/Rock").isKinematic);
    EXPECT_NE(at("/Rock").getComponent<rc::MinimapMarker>(), nullptr);
    EXPECT_NE(at("/CrushableRock").getComponent<rc::MeshExplosion>(), nullptr);
    EXPECT_FALSE(active("/CrushableRock/HealthCanvas/HealthBar"));
    // The count is asserted first because the loop below takes five children for granted.
    ASSERT_EQ(at("/Rocks-Outside").childCount(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(at("/Rocks-Outside").child(i)->tag(), "rocksBundle");
}

// The transport truck on real physics: a vehicle driven straight at its ramp climbs onto
// the deck and reaches the parking trigger, which the truck's own body trigger (round the
// cab) stays clear of, so a spot on the deck hears only what drives onto it.
TEST(TransportTruck, AVehicleDrivesUpTheRampOntoTheDeckAndIntoTheParkingSpot) {
    for (const char* vehicle : {"RoadCleaner", "Forklift"}) {
        SCOPED_TRACE(vehicle);
        // Each vehicle gets a world of its own with simulated physics. The climb has to come from
        // wheels, ramp and gravity, where the other tests simply declare a contact with touch.
        GameWorld world(":memory:", app::Physics::Simulated);
        const std::string root = std::string("/") + vehicle;
        // The ground box is 1 thick and centred at -0.5, so its top lies at height 0. The vehicle
        // starts at the origin facing the truck at z 22, with its driving enabled and its body
        // freed.
        world.load(std::string(R"(
objects:
  - {name: Ground, position: [0, -0.5, 0], components: [{type: BoxCollider, size: [60, 1, 200]}]}
  - {prefab: TransportTruck, position: [0, 0, 22]}
  - prefab: )") + vehicle +
                   R"(
    overrides:
      .:
        components:
          DrivingController: {enabled: true}
          Rigidbody: {isKinematic: false}
)");
        // The vehicle gets a second to settle on the ground before the throttle is applied.
        world.advance(1);
        const rc::BoxCollider& spot = world.get<rc::BoxCollider>("/TransportTruck/ParkingSpot");
        const rc::BoxCollider& body = world.get<rc::BoxCollider>("/TransportTruck/Body");
        EXPECT_TRUE(spot.isTrigger());
        EXPECT_TRUE(body.isTrigger());
        EXPECT_EQ(world.at("/TransportTruck/Body").tag(), "Player");
        const float spotZ = world.at("/TransportTruck/ParkingSpot").transform().position().z;
        const float bodyZ = world.at("/TransportTruck/Body").transform().position().z;
        // Compares the cab trigger's rear edge with the spot's front edge, each being the centre
        // shifted by half the box's length. The two volumes must not even touch along the truck.
        EXPECT_GT(bodyZ - body.size().z / 2, spotZ + spot.size().z / 2)
            << "the cab's trigger reaches the deck spot";

        auto& drive = world.get<rc::DrivingController>(root);
        drive.throttleInput = 1;
        // This is the edge of the spot that a vehicle coming up the ramp meets first.
        const float spotBack = spotZ - spot.size().z / 2;
        for (int f = 0; f < 600; ++f) {  // at most 10 s
            world.frames(1);
            const rc::Object& v = world.at(root);
            // The vehicle's front has reached the spot.
            if (v.transform().position().z + 1.4f >= spotBack) break;
        }
        // No frame runs between the end of the loop and the reading of the position, so the checks
        // see the vehicle exactly where the loop left it.
        drive.throttleInput = 0;
        const rc::Vec3 p = world.at(root).transform().position();
        // The loop also ends when its frames run out, so reaching the spot has to be checked again
        // here.
        EXPECT_GE(p.z + 1.4f, spotBack) << "stopped short at z " << p.z;
        // With the ground at height 0, more than 1 means that the vehicle climbed and did not push
        // through underneath the deck.
        EXPECT_GT(p.y, 1.0f) << "not up on the deck";
    }
}

}  // namespace
