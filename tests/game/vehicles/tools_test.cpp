// The bulldozer's tracks and mud heaps, the roller's tool and clearing, the forklift's
// fork, the crusher, the concrete mixer and the road cleaner.

#include "game/vehicles/bulldozer_wheels.h"
#include "game/vehicles/cleaner.h"
#include "game/vehicles/cleaner_rock_counter.h"
#include "game/vehicles/click_or_tap_to_explode.h"
#include "game/vehicles/controlforklifter.h"
#include "game/vehicles/crusher.h"
#include "game/vehicles/crusher_rock.h"
#include "game/vehicles/lifting.h"
#include "game/vehicles/mixerejection.h"
#include "game/vehicles/roller.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/mesh_explosion.h"
#include "platform/services/minimap_marker.h"
#include "platform/visual/mesh_renderer.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace {

// One object carries the driving, the track texture and the script, so `vehicle` and `rend` both
// point back at it. The extra frame lets the scripts start.
class BulldozerTest : public VehicleFixture {
protected:
    void SetUp() override {
        load(R"(
objects:
  - name: Dozer
    components:
      - {type: DrivingController}
      - {type: MeshRenderer, texture: track}
      - {type: BulldozerWheels, vehicle: ., rend: ., scrollSpeed: 2}
)");
        frames(1);
    }
    float offset() { return get<rc::MeshRenderer>("/Dozer").getTextureOffset("_MainTex").y; }
    void roll(float kmh) { get<rc::DrivingController>("/Dozer").speed = kmh; }
};

// The offset comes from the whole clock and is not added up frame by frame: at 3 s with a scroll
// speed of 2, forward gives 6 and reverse -4. The limit is strict, so exactly 4 stands still.
// Reverse at -6 runs like reverse at 6, and with neither flag set even 10 moves nothing.
TEST_F(BulldozerTest, TheTracksRunWithTheClockAboveFourKilometresAnHour) {
    auto& tracks = get<game::BulldozerWheels>("/Dozer");
    get<rc::DrivingController>("/Dozer").enabled();
    struct Case {
        bool forward, reverse;
        float speed;
        float factor;  // offset = time x scrollSpeed x factor; 0: still
    } cases[] = {{true, false, 4, 0},
                 {true, false, 4.5f, 1},
                 {false, true, 6, -1 / 1.5f},
                 {false, true, -6, -1 / 1.5f},
                 {false, false, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward << c.reverse << " at " << c.speed);
        // Clears the previous case's offset, which a case that expects the tracks to stand still
        // would otherwise read.
        get<rc::MeshRenderer>("/Dozer").setTextureOffset("_MainTex", {0, 0});
        tracks.forwardFlag = c.forward;
        tracks.reverseFlag = c.reverse;
        get<rc::DrivingController>("/Dozer").setEnabled(false);  // hold the speed as set
        roll(c.speed);
        frames(1);
        EXPECT_NEAR(offset(), engine().time().time() * 2 * c.factor, 1e-4);
    }
}

TEST_F(BulldozerTest, TheLastDrivingButtonPressedKeepsTheDirectionUntilTheOtherIsPressed) {
    auto& tracks = get<game::BulldozerWheels>("/Dozer");
    get<rc::DrivingController>("/Dozer").setEnabled(false);
    roll(10);
    tracks.Fwd_Pressed();
    tracks.Fwd_Released();
    advance(0.5);
    EXPECT_NEAR(offset(), engine().time().time() * 2, 1e-4);
    // Reverse replaces forward at once. As the offset comes from the clock, it jumps in one frame
    // from time x 2 to time x 2 / -1.5; at 0.6 s that is from 1.2 to -0.8.
    tracks.Rvrs_Pressed();
    frames(1);
    EXPECT_NEAR(offset(), engine().time().time() * 2 / -1.5f, 1e-4);
}

// Hook and Wheel carry the same collider, so the heap has to tell them apart as objects. Ten steps
// of contact do nothing, nor does Wheel leaving; the heap goes in the step in which Hook leaves.
TEST_F(BulldozerTest, AHeapGoesOnceTheBladeHasPassedThroughIt) {
    load(R"(
objects:
  - name: Heap
    components: [{type: BoxCollider, isTrigger: true}, {type: MudBulldozer}]
  - {name: Hook, components: [{type: BoxCollider}]}
  - {name: Wheel, components: [{type: BoxCollider}]}
)");
    frames(1);
    touch("/Heap", "/Hook");
    touch("/Heap", "/Wheel");
    steps(10);
    EXPECT_TRUE(active("/Heap"));
    leave("/Heap", "/Wheel");
    steps(1);
    EXPECT_TRUE(active("/Heap"));
    leave("/Heap", "/Hook");
    steps(1);
    EXPECT_FALSE(active("/Heap"));
}

class RollerTest : public VehicleFixture {
protected:
    // Places the tool halfway between its markers, 10 from each. The returned reference belongs to
    // the loaded scene, so take a new one after clearing it.
    game::Roller& tool(float speed) {
        load(R"(
objects:
  - name: Tool
    position: [0, 10, 0]
    components: [{type: Roller, upPOS: /Up, downPOS: /Down, speed: )" +
             std::to_string(speed) + R"(}]
  - {name: Up, position: [0, 20, 0]}
  - {name: Down, position: [0, 0, 0]}
)");
        return get<game::Roller>("/Tool");
    }
    float y() { return at("/Tool").transform().position().y; }
};

// A frame moves the tool by speed x the remaining gap, with speed held to 0..1. From 10 towards 0,
// a speed of 0.1 gives 9, 3 counts as 1 and lands on 0 without overshooting, and -0.5 counts as 0
// and does not back away.
TEST_F(RollerTest, TheToolClosesAFixedShareOfTheGapEachFrame) {
    struct Case {
        float speed, afterOne;
    } cases[] = {{0.1f, 9}, {1, 0}, {3, 0}, {-0.5f, 10}, {0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        engine().clearScene();
        auto& r = tool(c.speed);
        frames(1);
        r.OnPressed_Down();
        frames(1);
        EXPECT_NEAR(y(), c.afterOne, 1e-4);
    }
    engine().clearScene();
    auto& r = tool(0.1f);
    r.OnPressed_Down();
    // The gap shrinks by a factor of 0.9 a frame, so thirty frames leave about 10 x 0.9^30 = 0.42.
    frames(30);
    EXPECT_GT(y(), 0);  // never quite arrives
    r.OnReleased_Down();
    const float held = y();
    frames(5);
    EXPECT_FLOAT_EQ(y(), held);
}

// At 0.5 half the gap goes in a frame: raising takes 10 to 15, then lowering gives 7.5 and 3.75.
// The late release of the raise button must not stop the lowering that has replaced it.
TEST_F(RollerTest, PressingLowerWhileRaisingSwitchesToLoweringForGood) {
    auto& r = tool(0.5f);
    frames(1);
    r.OnPressed_UP();
    frames(1);
    EXPECT_NEAR(y(), 15, 1e-4);
    r.OnPressed_Down();
    frames(1);
    EXPECT_NEAR(y(), 7.5, 1e-4);
    r.OnReleased_UP();
    frames(1);
    EXPECT_NEAR(y(), 3.75, 1e-4);
}

// A later clearing does not push back the switch-off set by an earlier one. With clearings at
// about 0 s and 3 s the effect ends at about 5 s, just 2 s after the second, whose own switch-off
// at about 8 s changes nothing.
TEST_F(RollerTest, ClearingARoadPieceRunsTheEffectForFiveSecondsFromEachClearing) {
    load(R"(
objects:
  - name: Clearing
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: RollerControl, EmissionParticles: /Dust, sound: /Sound}
  - {name: Dust, active: false}
  - name: Sound
    components: [{type: AudioSource, enabled: false}]
  - {name: Snow1, tag: snowyRoad, components: [{type: MeshCollider}]}
  - {name: Snow2, tag: snowyRoad, components: [{type: MeshCollider}]}
  - {name: Snow3, tag: snowyRoad, components: [{type: MeshCollider}]}
  - {name: Road, components: [{type: MeshCollider}]}
)");
    frames(1);
    touch("/Clearing", "/Road");
    touch("/Clearing", "/Snow1");
    steps(1);
    EXPECT_FALSE(at("/Snow1").activeSelf());
    EXPECT_FALSE(get<rc::MeshCollider>("/Snow1").enabled());
    EXPECT_TRUE(at("/Road").activeSelf());
    EXPECT_TRUE(active("/Dust"));
    EXPECT_TRUE(get<rc::AudioSource>("/Sound").enabled());
    advance(3);
    touch("/Clearing", "/Snow2");
    steps(1);
    advance(2.05);  // 5 s after the first clearing
    EXPECT_FALSE(active("/Dust"));
    EXPECT_FALSE(get<rc::AudioSource>("/Sound").enabled());
    advance(3);  // the second clearing's call finds them off already
    EXPECT_FALSE(active("/Dust"));
    touch("/Clearing", "/Snow3");
    steps(1);
    EXPECT_TRUE(active("/Dust"));
}

// The bed, blade and mast scripts share their button handling; each must still answer the
// buttons by its own type name and drive the animation on its own object.
TEST_F(VehicleFixture, EachLeverScriptTakesItsButtonsByName) {
    // The scene starts with `downFlag` set and the Animator off, the reverse of what the first
    // press must leave, so those checks cannot pass on the initial state.
    for (const char* type : {"Dumper", "Bulldozer", "folklifter"}) {
        SCOPED_TRACE(type);
        engine().clearScene();
        load(std::string("objects:\n  - name: Tool\n    components: [{type: Animator, enabled: "
                         "false}, {type: ") +
             type + ", downFlag: true}]\n");
        frames(1);
        rc::Object& tool = at("/Tool");
        const rc::Component* script = nullptr;
        for (const auto& c : tool.components())
            if (c->typeInfo().name == type) script = c.get();
        ASSERT_NE(script, nullptr);
        const rc::TypeInfo& info = script->typeInfo();
        // Reads a bool field by its reflected name. A missing field is reported as its own
        // failure, since the false returned for it would satisfy an EXPECT_FALSE.
        auto flag = [&](const char* field) {
            const rc::FieldInfo* f = info.field(field);
            if (!f) {
                ADD_FAILURE() << type << " has no field " << field;
                return false;
            }
            const rc::Value v = f->get(*script);
            const bool* b = v.as<bool>();
            return b && *b;
        };
        EXPECT_TRUE(flag("downFlag"));  // set by the scene through the shared field
        auto& anim = get<rc::Animator>("/Tool");

        call("/Tool", type, "OnPressed_UP");
        EXPECT_TRUE(flag("upFlag"));
        EXPECT_FALSE(flag("downFlag"));
        EXPECT_TRUE(anim.enabled());
        EXPECT_FLOAT_EQ(anim.getFloat("Direction"), 1);
        call("/Tool", type, "OnReleased_UP");
        EXPECT_FALSE(flag("upFlag"));
        EXPECT_FALSE(anim.enabled());

        call("/Tool", type, "OnPressed_Down");
        EXPECT_TRUE(flag("downFlag"));
        EXPECT_FLOAT_EQ(anim.getFloat("Direction"), -1);
        EXPECT_TRUE(anim.enabled());
        call("/Tool", type, "OnReleased_Down");
        EXPECT_FALSE(flag("downFlag"));
        EXPECT_FALSE(anim.enabled());
    }
}

// At speed 1 and frames of 1/20 s a step is 0.05. A fork at 0.6 may still take one step, to 0.65,
// and then stays there for the other four frames. At -0.36 lowering does nothing, while raising
// gives -0.31. Both buttons together, or a speed of 0, leave it at 0.2.
TEST(ForkTest, TheForkStopsOneStepPastEitherLimitAndMovesAlongTheWorldVertical) {
    for (const char* type : {"lifting", "controlforklifter"}) {
        SCOPED_TRACE(type);
        struct Case {
            float start;
            bool up, down;
            float speed;
            int frames;
            float end;
        } cases[] = {{0.6f, true, false, 1, 1, 0.65f},    {0.6f, true, false, 1, 5, 0.65f},
                     {-0.36f, false, true, 1, 3, -0.36f}, {-0.36f, true, false, 1, 1, -0.31f},
                     {0.2f, true, true, 1, 4, 0.2f},      {0.2f, true, false, 0, 4, 0.2f}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.start << " up " << c.up << " down " << c.down);
            GameWorld f;  // a fresh world for each case
            f.addController();
            f.load(std::string(R"(
objects:
  - name: Mast
    children:
      - name: Fork
        position: [0, )") +
                   std::to_string(c.start) + R"(, 0]
        components: [{type: )" +
                   type + ", movementSpeed: " + std::to_string(c.speed) + "}]\n");
            rc::Object& fork = f.at("/Mast/Fork");
            // The two scripts are separate types with the same two flags, and the casts find
            // whichever was loaded. The comma makes both assignments one statement, so that they
            // stay under their `if`.
            for (const auto& comp : fork.components()) {
                if (auto* l = dynamic_cast<game::lifting*>(comp.get()))
                    l->up = c.up, l->down = c.down;
                if (auto* l = dynamic_cast<game::controlforklifter*>(comp.get()))
                    l->up = c.up, l->down = c.down;
            }
            f.frames(c.frames, 20);
            EXPECT_NEAR(fork.transform().localPosition().y, c.end, 1e-4);
        }
    }
}

// The mast leans by 30 degrees. Moving along the fork's own up would shift it by 0.05 x sin 30 =
// 0.025 sideways and raise it by just 0.043, so the checks tell the two directions apart.
TEST_F(VehicleFixture, TheForkRisesStraightUpOnASlope) {
    load(R"(
objects:
  - name: Mast
    rotation: [0, 0, 30]
    children:
      - name: Fork
        components: [{type: lifting, movementSpeed: 1}]
)");
    get<game::lifting>("/Mast/Fork").pointerdown_liftup();
    // This frame lets the script start and is not measured; the comparison covers just the 1/20 s
    // frame that follows.
    frames(1);
    const rc::Vec3 before = at("/Mast/Fork").transform().position();
    frames(1, 20);
    const rc::Vec3 after = at("/Mast/Fork").transform().position();
    EXPECT_NEAR(after.x, before.x, 1e-5);
    EXPECT_NEAR(after.y - before.y, 0.05, 1e-5);
}

// A crusher with its body, rollers and effects, a held-still rock, and a crushable rock.
const char* kCrusherSite = R"(
objects:
  - name: Crusher
    components:
      - {type: Crusher, leftRoller: ./Left, rightRoller: ./Right, upperRoller: ./Upper, upROT: ./Up, downROT: ./Down, speed: 0.2}
    children:
      - name: Crusher_New
        components: [{type: BoxCollider}, {type: AudioSource, playOnAwake: false, loop: true}]
      - name: Left
        components: [{type: BoxCollider, isTrigger: true}, {type: CrusherLowerRoller, obj: /Crusher}]
        children: [{name: A}, {name: Fx, active: false}]
      - name: Right
        children: [{name: A}, {name: Fx, active: false}]
      - name: Upper
        components: [{type: BoxCollider, isTrigger: true}, {type: CrusherUpperRoller, obj: /Crusher}]
        children: [{name: A}, {name: Fx1, active: false}, {name: Fx2, active: false}, {name: Fx3, active: false}]
      - {name: Up, rotation: [-40, 0, 0]}
      - {name: Down, rotation: [40, 0, 0]}
  - name: Held
    tag: snowyRock
    components: [{type: BoxCollider}, {type: Rigidbody, isKinematic: true}]
  - name: Rock
    components:
      - {type: BoxCollider}
      - {type: Rigidbody}
      - {type: MinimapMarker}
      - {type: MeshRenderer}
      - {type: MeshExplosion}
      - {type: CrusherRock, healthBarGO: ./Bar, healthBar: ./Bar/Fill}
      - {type: ClickOrTapToExplode, obj: /Crusher}
    children:
      - name: Bar
        active: false
        children:
          - name: Fill
            components: [{type: Image, fillMethod: Horizontal}]
)";

// The accessors look their object up again on each call, so they follow a reloaded scene.
// `health()` needs the rock to exist and cannot be used after the burst.
class CrusherTest : public VehicleFixture {
protected:
    void SetUp() override {
        load(kCrusherSite);
        frames(1);
    }
    game::Crusher& crusher() { return get<game::Crusher>("/Crusher"); }
    float health() { return get<game::CrusherRock>("/Rock").health; }
    // One effect on a lower roller and the last one on the upper stand for the rest. True needs
    // both on; false needs just one off.
    bool effects() { return active("/Crusher/Left/Fx") && active("/Crusher/Upper/Fx3"); }
    bool sound() { return get<rc::AudioSource>("/Crusher/Crusher_New").isPlaying(); }
};

// A roller counts a rock if it is itself running and the rock is kinematic, so the bottom flag
// does nothing for Upper's flag or the other way round. Counting clears `isKinematic`, and a rock
// without it does not count, so three steps of contact still give 1.
TEST_F(CrusherTest, ARunningRollerCountsAHeldRockOnceAndHandsItToPhysics) {
    struct Case {
        bool bottom, upper;
        const char* roller;
        bool kinematic, counted;
    } cases[] = {{true, false, "/Crusher/Left", true, true},
                 {false, true, "/Crusher/Upper", true, true},
                 {false, true, "/Crusher/Left", true, false},
                 {true, false, "/Crusher/Left", false, false},
                 {false, false, "/Crusher/Upper", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roller << " kinematic " << c.kinematic);
        engine().clearScene();
        load(kCrusherSite);
        frames(1);
        crusher().BottomRollFlag = c.bottom;
        crusher().UpperRollFlag = c.upper;
        get<rc::Rigidbody>("/Held").isKinematic = c.kinematic;
        touch(c.roller, "/Held");
        steps(3);
        EXPECT_EQ(crusher().counter, c.counted ? 1 : 0);
        EXPECT_EQ(get<rc::Rigidbody>("/Held").isKinematic, c.kinematic && !c.counted);
    }
}

// After the step that begins the contact, health falls by 0.008 a step, and 1 / 0.008 = 125. Sixty
// steps leave 0.52, the pause keeps it there, and 65 more finish the rock.
TEST_F(CrusherTest, AWholeRockBurstsAfter125StepsOfContactAndKeepsItsHealthWhenPulledAway) {
    crusher().BottomRollFlag = true;
    touch("/Rock", "/Crusher/Crusher_New");
    steps(1);  // the contact begins
    EXPECT_TRUE(active("/Rock/Bar"));
    EXPECT_TRUE(sound());
    steps(60);
    EXPECT_NEAR(health(), 1 - 60 * 0.008f, 1e-4);
    EXPECT_TRUE(effects());
    EXPECT_TRUE(get<rc::Rigidbody>("/Rock").isKinematic);
    leave("/Rock", "/Crusher/Crusher_New");
    steps(1);
    EXPECT_FALSE(active("/Rock/Bar"));
    EXPECT_FALSE(effects());
    EXPECT_FALSE(sound());
    EXPECT_NEAR(health(), 1 - 60 * 0.008f, 1e-4);

    touch("/Rock", "/Crusher/Crusher_New");
    // The first step again just begins the contact. The other 64 bring the total to 124 and the
    // health to 0.008, so the rock must still exist.
    steps(1 + 64);
    ASSERT_NE(engine().findPath("/Rock"), nullptr);
    EXPECT_EQ(crusher().counter, 0);
    rc::MeshExplosion& shatter = get<rc::MeshExplosion>("/Rock");
    EXPECT_FALSE(shatter.exploded());
    steps(1);
    EXPECT_EQ(crusher().counter, 1);
    EXPECT_EQ(engine().findPath("/Rock"), nullptr);
    EXPECT_FALSE(effects());
    EXPECT_FALSE(sound());
}

// 200 steps are well over the 125 that burst a rock under a running roller, so the roll flags,
// both off, are what protects it.
TEST_F(CrusherTest, StandingRollersNeitherCountNorCrush) {
    touch("/Rock", "/Crusher/Crusher_New");
    steps(200);
    EXPECT_FLOAT_EQ(health(), 1);
    EXPECT_FALSE(active("/Rock/Bar"));
    EXPECT_EQ(crusher().counter, 0);
}

// A speed of 0.2 leaves 0.8 of the remaining angle after a frame: from level to the marker at 40
// degrees, 40 becomes 32.
TEST_F(CrusherTest, TheUpperRollerTurnsAFixedShareOfTheRemainingWayEachFrame) {
    // The angle between two rotations is 2 x acos of their quaternions' dot product. The absolute
    // value is needed because q and -q are the same rotation, and the cap at 1 because rounding
    // can push the product above it, where acos gives NaN.
    auto angleTo = [&](const char* marker) {
        const rc::Quat a = at("/Crusher/Upper").transform().rotation();
        const rc::Quat b = at(marker).transform().rotation();
        return glm::degrees(2 * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
    };
    crusher().OnPressed_Down();
    const float before = angleTo("/Crusher/Down");
    frames(1);
    EXPECT_NEAR(angleTo("/Crusher/Down"), before * 0.8f, 0.1);
    crusher().OnReleased_Down();
    const float held = angleTo("/Crusher/Down");
    frames(3);
    EXPECT_NEAR(angleTo("/Crusher/Down"), held, 1e-3);
}

// A chute with its pouring effect, holes, and the large target of level index 11.
const char* kPourSite = R"(
objects:
  - name: Chute
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: mixerejection, previousmission: /Next}
    children: [{name: Pour, active: false}]
  - name: Hole
    tag: Ejectmixer2
    components: [{type: BoxCollider, isTrigger: true}]
    children: [{name: Fill, scale: [10, 1, 10]}]
  - name: SmallHole
    tag: Ejectmixer2
    components: [{type: BoxCollider, isTrigger: true}]
    children: [{name: Fill, scale: [5, 1, 5]}]
  - name: Big
    tag: Ejectmixer
    components: [{type: BoxCollider, isTrigger: true}]
    children: [{name: Fill, scale: [1, 1, 1]}, {name: Marker}]
  - {name: Next, active: false}
)";

// `pour` is one complete visit to a hole: entry and exit each get a step, so that the next pour is
// a new entry. A hole is closed by disabling its collider, which is what `open` reads.
class MixerTest : public VehicleFixture {
protected:
    void pour(const std::string& hole) {
        touch("/Chute", hole);
        steps(1);
        leave("/Chute", hole);
        steps(1);
    }
    bool open(const std::string& hole) { return get<rc::BoxCollider>(hole).enabled(); }
};

// `count` is static and outlives a scene. Setting it to 30 before loading shows that a starting
// chute puts it back to 0 and does not carry on from there.
TEST_F(MixerTest, EveryChuteStartsTheCountAfreshAnd55PoursEndTheMissionOnce) {
    game::mixerejection::count = 30;
    load(kPourSite);
    frames(1);
    EXPECT_EQ(game::mixerejection::count.get(), 0);
    get<rc::BoxCollider>("/Hole").setEnabled(false);
    // The small hole stays open while its fill is below 10 at the moment of entry; its fill
    // is put back after each pour, so it counts every time.
    for (int k = 0; k < 54; ++k) {
        pour("/SmallHole");
        at("/SmallHole/Fill").transform().setLocalScale({5, 1, 5});
    }
    EXPECT_EQ(game::mixerejection::count.get(), 54);
    EXPECT_TRUE(open("/SmallHole"));
    EXPECT_FALSE(succeeded());
    pour("/SmallHole");
    frames(1);
    EXPECT_TRUE(succeeded());
    // A new controller starts without success, so a second report would show. The 56th pour must
    // not make one, although the count is past 55.
    addController();
    at("/SmallHole/Fill").transform().setLocalScale({5, 1, 5});
    pour("/SmallHole");
    frames(1);
    EXPECT_FALSE(succeeded());
}

// The fill is judged on entry. Hole enters with 10 and closes in the same step, yet that pour
// still runs and counts. SmallHole enters with 5 and stays open, then enters with 20 and closes,
// which makes 1 + 2 = 3 pours.
TEST_F(MixerTest, AHoleClosesAtTheFirstPourThatFindsItsFillAtTen) {
    load(kPourSite);
    frames(1);
    touch("/Chute", "/Hole");
    steps(1);
    EXPECT_TRUE(active("/Chute/Pour"));
    EXPECT_FALSE(open("/Hole"));
    steps(2);
    EXPECT_FALSE(active("/Chute/Pour"));  // the closed hole's contact ended
    EXPECT_EQ(game::mixerejection::count.get(), 1);

    pour("/SmallHole");
    EXPECT_TRUE(open("/SmallHole"));
    advance(1.1);  // the fill has grown to 20
    EXPECT_NEAR(at("/SmallHole/Fill").transform().localScale().x, 20, 1e-3);
    pour("/SmallHole");
    EXPECT_FALSE(open("/SmallHole"));
    EXPECT_EQ(game::mixerejection::count.get(), 3);
}

// Levels 10 and 12 lie on either side of 11, so the match has to be exact; elsewhere a second of
// contact leaves the fill at its scale of 1.
TEST_F(MixerTest, TheLargePourRunsOnlyAtLevelElevenAndSendsThePlayerOn) {
    for (int level : {0, 10, 12}) {
        SCOPED_TRACE(level);
        engine().clearScene();
        playLevel(level);
        load(kPourSite);
        frames(1);
        touch("/Chute", "/Big");
        advance(1);
        EXPECT_FALSE(active("/Chute/Pour"));
        EXPECT_FLOAT_EQ(at("/Big/Fill").transform().localScale().x, 1);
    }
    engine().clearScene();
    addHints();
    playLevel(11);
    load(kPourSite);
    frames(1);
    touch("/Chute", "/Big");
    advance(1);
    EXPECT_TRUE(active("/Chute/Pour"));
    EXPECT_FALSE(active("/Next"));
    // That makes seven seconds of contact, with no leave(): the pour ends by itself once the fill
    // has grown from 1 to at least 69. Its end also closes the target, hides the marker and
    // activates the `previousmission` object.
    advance(6);
    EXPECT_GE(at("/Big/Fill").transform().localScale().x, 69);
    EXPECT_FALSE(open("/Big"));
    EXPECT_FALSE(active("/Big/Marker"));
    EXPECT_FALSE(active("/Chute/Pour"));
    EXPECT_TRUE(active("/Next"));
    EXPECT_EQ(hintText(), "Good job now go to the last point");
}

// The neighbours 6 and 12 must leave the mixer showing, so a range check in place of three exact
// matches would fail.
TEST_F(VehicleFixture, TheMixerSwitchHidesItsObjectInThreeLevels) {
    for (int level : {5, 7, 11, 0, 6, 12}) {
        SCOPED_TRACE(level);
        engine().clearScene();
        playLevel(level);
        load("objects:\n  - {name: Mixer, components: [{type: mixeronoff}]}\n");
        frames(1);
        const bool hidden = level == 5 || level == 7 || level == 11;
        EXPECT_EQ(at("/Mixer").activeSelf(), !hidden);
    }
}

const char* kCleanerSite = R"(
objects:
  - name: Cleaner
    components: [{type: DrivingController, speed: 20}, {type: Cleaner}]
    children:
      - name: Collector
        components:
          - {type: BoxCollider, isTrigger: true}
          - {type: CleanerRockCounter, cl: /Cleaner, counterTarget: 2}
  - name: Rocks
    children:
      - {name: R, tag: snowyRock, repeat: {count: 2}, components: [{type: BoxCollider}, {type: Rigidbody}, {type: MinimapMarker}]}
)";

// The rocks come from one repeated entry and are reached by their index under Rocks. `collect`
// starts an overlap and does not end it, so taking the same rock in again needs endOverlap first.
class CleanerTest : public VehicleFixture {
protected:
    rc::Object& rock(size_t k) { return *at("/Rocks").child(k); }
    void collect(size_t k) {
        engine().system<rc::PhysicsWorld>().forceOverlap(at("/Cleaner/Collector"), rock(k));
        steps(1);
    }
};

// Counting changes the tag to "Untagged", and a second entry then adds nothing. The marker goes at
// once, while the body stays free for about a second before it becomes kinematic.
TEST_F(CleanerTest, EachRockCountsOnceAndFreezesASecondLater) {
    load(kCleanerSite);
    frames(1);
    collect(0);
    EXPECT_EQ(get<game::Cleaner>("/Cleaner").counter, 1);
    EXPECT_EQ(rock(0).tag(), "Untagged");
    EXPECT_FALSE(rock(0).getComponent<rc::MinimapMarker>()->enabled());
    EXPECT_FALSE(rock(0).getComponent<rc::Rigidbody>()->isKinematic);
    // Without this the second `collect` would continue the old contact and prove nothing about a
    // new entry.
    engine().system<rc::PhysicsWorld>().endOverlap(at("/Cleaner/Collector"), rock(0));
    steps(1);
    collect(0);
    EXPECT_EQ(get<game::Cleaner>("/Cleaner").counter, 1);
    advance(0.8);
    EXPECT_FALSE(rock(0).getComponent<rc::Rigidbody>()->isKinematic);
    advance(0.3);
    EXPECT_TRUE(rock(0).getComponent<rc::Rigidbody>()->isKinematic);
    EXPECT_FALSE(succeeded());
}

TEST_F(CleanerTest, ReachingTheTargetStopsTheCleanerOnTheSpotAndEndsTheMissionOnce) {
    load(kCleanerSite);
    frames(1);
    collect(0);
    collect(1);
    frames(1);
    auto& drive = get<rc::DrivingController>("/Cleaner");
    EXPECT_TRUE(succeeded());
    EXPECT_FLOAT_EQ(drive.speed, 0);
    EXPECT_FLOAT_EQ(drive.brakeInput, 1);
    EXPECT_FLOAT_EQ(drive.handbrakeInput, 1);
    // The target is still met in these three frames, so a repeated report would reach the new
    // controller.
    addController();
    frames(3);
    EXPECT_FALSE(succeeded());
}

// The target is compared in the frame update and not just when a rock arrives, so 0 is met without
// any contact. It has to be set before the first frame runs.
TEST_F(CleanerTest, ATargetOfNoneSucceedsAtTheFirstFrame) {
    load(kCleanerSite);
    get<game::CleanerRockCounter>("/Cleaner/Collector").counterTarget = 0;
    frames(1);
    EXPECT_TRUE(succeeded());
}

// The cleaner on real physics, driven straight down a road with rocks lying in its path:
// it takes in every one of them, and no rock it has taken in (held still a second later)
// stands in its way. Rocks resting in a line at the spacing a player meets them, and rocks
// dropped off its centre line.
TEST(CleanerOnTheRoad, TakesInEveryRockOnItsWayAndIsNeverStoppedByOne) {
    struct Layout {
        const char* name;
        float across[10];  // metres off the centre line
        float height;      // of each rock's centre when placed
        float spacing;     // metres between rocks along the road
    };
    const Layout layouts[] = {
        {"in a line", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.2f, 5},
        {"scattered", {0, 0.3f, -0.3f, 0.5f, -0.5f, 0.1f, -0.1f, 0.4f, -0.4f, 0}, 0.5f, 4},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // Simulated physics is needed because the collector has to meet the rocks by driving; no
        // overlap is forced here.
        GameWorld world(":memory:", app::Physics::Simulated);
        world.addController();
        // Rock k lies at 10 + spacing x k along the road, so the last is at 55 m in the line and
        // at 46 m when scattered. The ground's top is at 0 and it reaches 100 m ahead.
        std::string rocks;
        for (int k = 0; k < 10; ++k)
            rocks += "  - {prefab: LooseRock, name: R" + std::to_string(k) + ", position: [" +
                     std::to_string(layout.across[k]) + ", " + std::to_string(layout.height) +
                     ", " + std::to_string(10 + layout.spacing * k) + "]}\n";
        world.load(R"(
objects:
  - {name: Ground, position: [0, -0.5, 0], components: [{type: BoxCollider, size: [60, 1, 200]}]}
  - prefab: RoadCleaner
    overrides:
      .:
        components:
          DrivingController: {enabled: true}
          Rigidbody: {isKinematic: false}
      Collector:
        components:
          CleanerRockCounter: {counterTarget: 10}
)" + rocks);
        world.advance(1);  // the rocks settle, the cleaner stands on its wheels
        auto& cleaner = world.get<game::Cleaner>("/RoadCleaner");
        world.get<rc::DrivingController>("/RoadCleaner").throttleInput = 1;
        // Runs a second at a time and stops early at ten rocks. The limit of 20 s makes a stuck
        // cleaner fail the count instead of looping for ever.
        for (int s = 0; s < 20 && cleaner.counter < 10; ++s) world.advance(1);
        EXPECT_EQ(cleaner.counter, 10);
        EXPECT_TRUE(world.succeeded());
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(world.at("/R" + std::to_string(k)).tag(), "Untagged") << k;
    }
}

}  // namespace
