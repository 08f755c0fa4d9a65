// The road-patch progress holders, the patch triggers that count into them, the growing
// patch, the remaining-piece counters and the asphalt spray.

#include <functional>

#include "game/missions/level4.h"
#include "game/missions/level7.h"
#include "game/vehicles/manager.h"
#include "game/vehicles/mngernew.h"
#include "game/vehicles/newmnger.h"
#include "game/vehicles/patchleft.h"
#include "game/vehicles/patchleftlevel13.h"
#include "platform/physics/box_collider.h"
#include "platform/services/navigation_hud.h"
#include "platform/services/navigation_marker.h"
#include "platform/ui/image.h"
#include "platform/visual/mesh_renderer.h"
#include "tests/game/vehicles/vehicle_fixture.h"

namespace {

// Writes a scene with one holder of the given type wired to /Bar. The patches are bare child
// objects made by one repeated entry. With zero patches the children key is left out altogether,
// so the holder has no child at all.
std::string holderScene(const std::string& type, int patches) {
    std::string s =
        "objects:\n  - name: Bar\n    components: [{type: Image}]\n"
        "  - name: Holder\n    components: [{type: " +
        type + ", progressBar: /Bar}]\n";
    if (patches > 0)
        s += "    children:\n      - {name: P, repeat: {count: " + std::to_string(patches) + "}}\n";
    return s;
}

class HolderTest : public VehicleFixture {};

// Pins the threshold from both sides. Of 200 patches, 197 is 0.985 and not enough, while 198 is
// exactly 0.99 and is. With only 10 patches, 9 is 0.9, so small holders need every patch marked. A
// holder with no patches is done without a single mark.
TEST_F(HolderTest, AHolderIsDoneAtNinetyNinePercentOfItsPatches) {
    struct Case {
        int patches, marked;
        bool done;
    } cases[] = {{10, 9, false},    {10, 10, true},   {100, 98, false}, {100, 99, true},
                 {200, 197, false}, {200, 198, true}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.patches << " patches, " << c.marked << " marked");
        // Each case rebuilds the scene and the controller, so a success reached in one case cannot
        // be read as the result of the next.
        freshScene();
        addController();
        load(holderScene("Manager", c.patches));
        // One frame runs before anything is read, so the holder has started and its instance and
        // total can be checked before the first mark.
        frames(1);
        auto& holder = get<game::Manager>("/Holder");
        ASSERT_EQ(game::Manager::instance.get(), &holder);
        EXPECT_EQ(holder.totalPatches, static_cast<float>(c.patches));
        for (int k = 0; k < c.marked; ++k) holder.countPatch();
        // Another frame separates the last mark from the checks. Completion may therefore be
        // noticed by the holder's frame update and need not happen inside countPatch.
        frames(1);
        EXPECT_EQ(holder.areaCompleted, c.done);
        EXPECT_EQ(succeeded(), c.done);
        // With zero patches the expected fill would be 0 divided by 0, so the bar is compared only
        // when there is something to count. For 9 of 10 it must read 0.9.
        if (c.patches > 0) {
            EXPECT_FLOAT_EQ(get<rc::Image>("/Bar").fillAmount(),
                            static_cast<float>(c.marked) / static_cast<float>(c.patches));
        }
    }
}

// Nothing is marked here. Three idle frames are enough for a holder without children to end the
// mission, while one with three children must leave it open.
TEST_F(HolderTest, TheOtherTwoHoldersCompleteOnlyWhenEmpty) {
    for (const char* type : {"NEWMNGER", "mngernew"}) {
        for (int patches : {0, 3}) {
            SCOPED_TRACE(testing::Message() << type << " with " << patches);
            freshScene();
            addController();
            load(holderScene(type, patches));
            frames(3);
            EXPECT_EQ(succeeded(), patches == 0);
        }
    }
    // The last pass of the loop loaded mngernew, so its instance is still set here.
    EXPECT_NE(game::mngernew::instance.get(), nullptr);
    EXPECT_EQ(game::NEWMNGER::instance.get(), nullptr);  // reset with the process state
}

// At this level a finished area does not end the mission but hands over to parking. The single
// patch makes one mark enough, 1 of 1, after which the hint, the marker, the parking object and
// the navigation target must all have changed.
TEST_F(HolderTest, AtLevelNineTheHolderSendsThePlayerToTheGarageOnce) {
    playLevel(9);
    addHints();
    load(R"(
objects:
  - name: Holder
    components: [{type: Manager, quad: /Quad, vehicle: /Truck, parking: /Parking}]
    children: [{name: P0}]
  - name: Quad
    components: [{type: NavigationMarker}]
  - name: Truck
    components: [{type: NavigationHud}]
  - {name: Parking, active: false}
)");
    frames(1);
    auto& holder = get<game::Manager>("/Holder");
    holder.countPatch();
    frames(1);
    EXPECT_TRUE(holder.areaCompleted);
    EXPECT_FALSE(succeeded());
    EXPECT_EQ(hintText(), "Good Job Now Go to  Your Garrage");
    EXPECT_FALSE(get<rc::NavigationMarker>("/Quad").enabled());
    EXPECT_TRUE(active("/Parking"));
    EXPECT_EQ(get<rc::NavigationHud>("/Truck").latestTarget(), &at("/Parking"));
    // This mark takes the count to 2 with a total of 1, so the completion condition holds again on
    // both following frames. A target count of 1 shows that the parking spot is not added once
    // more.
    holder.countPatch();
    frames(2);
    EXPECT_EQ(get<rc::NavigationHud>("/Truck").targetCount, 1);
}

// A holder with patches of both kinds, each working part, and the truck whose bed the
// level's unloading script reads.
const char* kPatchSite = R"(
objects:
  - name: Bar
    components: [{type: Image}]
  - name: Holder
    components: [{type: Manager, afterMat: done, progressBar: /Bar}]
    children:
      - name: Patch
        components:
          - {type: BoxCollider, isTrigger: true}
          - {type: MeshRenderer, material: fresh, enabled: false}
          - {type: PatchTrigger}
      - name: Trash
        components:
          - {type: BoxCollider, isTrigger: true}
          - {type: MeshRenderer, material: fresh, enabled: false}
          - {type: trashpatchtrigger}
      - {name: Spare1}
      - {name: Spare2}
  - name: Truck
    children:
      - name: Bed
        children: [{name: Load}]
      - name: DumperBackTrigger
        components: [{type: BoxCollider, isTrigger: true}]
  - name: Parts
    children:
      - {name: Hook, components: [{type: BoxCollider}]}
      - {name: FW, components: [{type: BoxCollider}]}
      - {name: RW, components: [{type: BoxCollider}]}
      - {name: ejectionArea, components: [{type: BoxCollider}]}
      - {name: Body, components: [{type: BoxCollider}]}
  - name: Unloading
    components:
      - {type: Level4, Mud_GO: /Truck/Bed/Load, mudParticles: /Pour}
      - {type: Level7, Rocks_GO: /Truck/Bed/Load, mudParticles: /Pour}
  - {name: Pour, active: false}
)";

// Every test but the last two loads kPatchSite through touchOnce and may then go on working with
// the scene it leaves behind.
class PatchTest : public VehicleFixture {
protected:
    // Holds copies of the values, since the next touchOnce throws the scene away. Here live means
    // that the patch's collider is still enabled, so it can be hit again, and shown means that its
    // renderer is enabled.
    struct Result {
        float done;
        bool live, shown;
        std::string material;
    };
    // Builds the whole site anew, brings one part into contact with one patch and reports what
    // changed. The level is set before the load and the first frame, so a script that reads it on
    // starting finds the right one.
    Result touchOnce(const std::string& patch, const std::string& part, int level, float bed) {
        freshScene();
        addController();
        playLevel(level);
        load(kPatchSite);
        frames(1);
        // The bed has to be at its angle before the contact. Tilting it while the trigger is
        // already inside a patch counts nothing, as a later test shows.
        tilt("/Truck/Bed", bed);
        // The rear trigger hangs under the truck, next to the bed whose angle matters, while the
        // other parts lie loose under /Parts. The path therefore depends on the part's name.
        const std::string who = part == "DumperBackTrigger" ? "/Truck/" + part : "/Parts/" + part;
        touch("/Holder/" + patch, who);
        steps(2);
        return {get<game::Manager>("/Holder").patchesDone,
                get<rc::BoxCollider>("/Holder/" + patch).enabled(),
                get<rc::MeshRenderer>("/Holder/" + patch).enabled(),
                get<rc::MeshRenderer>("/Holder/" + patch).material};
    }
};

// Each row is one contact with a fresh patch. The same part can act differently by level and by
// kind of patch: the tipped truck at level 1 counts a Patch but leaves Trash alone, and the Hook
// at level 5 counts a Patch yet keeps it live. Rows with done at 0 must also leave the collider,
// renderer and material as they were.
TEST_F(PatchTest, EachWorkingPartMarksAPatchByTheLevelsRules) {
    struct Case {
        const char* patch;
        const char* part;
        int level;
        float bed;
        float done;
        // Visibility and material are separate outcomes. The wheels give the patch the done
        // material but leave its renderer off, whereas the truck at level 0 turns the renderer on
        // and keeps the fresh material. At level 6 the truck behaves like the wheels.
        bool live, shown;
        const char* material;
    } cases[] = {
        {"Patch", "Hook", 3, 0, 1, false, false, "fresh"},
        {"Patch", "Hook", 5, 0, 1, true, false, "fresh"},
        {"Patch", "FW", 2, 0, 1, false, false, "done"},
        {"Patch", "RW", 9, 0, 1, false, false, "done"},
        {"Patch", "ejectionArea", 12, 0, 1, false, false, "done"},
        {"Patch", "DumperBackTrigger", 0, 25, 1, false, true, "fresh"},
        {"Patch", "DumperBackTrigger", 1, 20, 1, false, true, "fresh"},
        {"Patch", "DumperBackTrigger", 9, 30, 1, false, true, "fresh"},
        {"Patch", "DumperBackTrigger", 6, 30, 1, false, false, "done"},
        {"Patch", "DumperBackTrigger", 0, 10, 0, true, false, "fresh"},
        {"Patch", "DumperBackTrigger", 4, 30, 0, true, false, "fresh"},
        {"Patch", "Body", 0, 30, 0, true, false, "fresh"},
        {"Trash", "Hook", 7, 0, 1, false, false, "done"},
        {"Trash", "Hook", 4, 0, 1, false, false, "fresh"},
        {"Trash", "Hook", 3, 0, 1, false, false, "fresh"},
        {"Trash", "FW", 3, 0, 1, false, false, "done"},
        {"Trash", "DumperBackTrigger", 0, 30, 1, false, true, "fresh"},
        {"Trash", "DumperBackTrigger", 1, 30, 0, true, false, "fresh"},
        {"Trash", "DumperBackTrigger", 6, 30, 1, false, false, "done"},
        {"Trash", "Body", 7, 0, 0, true, false, "fresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.patch << " " << c.part << " level " << c.level << " bed " << c.bed);
        Result r = touchOnce(c.patch, c.part, c.level, c.bed);
        EXPECT_FLOAT_EQ(r.done, c.done);
        EXPECT_EQ(r.live, c.live);
        EXPECT_EQ(r.shown, c.shown);
        EXPECT_EQ(r.material, c.material);
    }
}

// At level 5 the blade leaves the collider enabled, so a second pass is a second entry and is
// counted again. At level 3 the first contact disables the collider, which rules this out.
TEST_F(PatchTest, TheBladePassingTwiceCountsTwiceOutsideLevelThree) {
    touchOnce("Patch", "Hook", 5, 0);
    // The parts must separate for a step first, otherwise the second touch would not be a new
    // entry.
    leave("/Holder/Patch", "/Parts/Hook");
    steps(1);
    touch("/Holder/Patch", "/Parts/Hook");
    steps(1);
    EXPECT_FLOAT_EQ(get<game::Manager>("/Holder").patchesDone, 2);
    // The holder has four children, Patch, Trash and two spares, so two marks fill the bar to 2/4.
    EXPECT_FLOAT_EQ(get<rc::Image>("/Bar").fillAmount(), 0.5f);
}

// The bed's angle is judged at the moment of entry, not while the contact lasts. The truck enters
// with a level bed, is tipped to 30 in place and scores nothing until it leaves and comes back.
TEST_F(PatchTest, TippingTheBedOverAPatchCountsOnlyAtTheNextEntry) {
    touchOnce("Patch", "DumperBackTrigger", 0, 0);
    tilt("/Truck/Bed", 30);
    // Several steps pass with the tipped bed still over the patch, so a check made during the
    // contact would have shown up here.
    steps(5);
    EXPECT_FLOAT_EQ(get<game::Manager>("/Holder").patchesDone, 0);
    leave("/Holder/Patch", "/Truck/DumperBackTrigger");
    steps(1);
    touch("/Holder/Patch", "/Truck/DumperBackTrigger");
    steps(1);
    EXPECT_FLOAT_EQ(get<game::Manager>("/Holder").patchesDone, 1);
}

// Marking by the truck needs both a holder to count into and an unloading script to read the bed
// through. The bed is loaded already turned by 30, so a bed that is too flat cannot be the reason
// why nothing happens.
TEST_F(PatchTest, WithoutAHolderOrAnUnloadingScriptAPatchStaysLive) {
    playLevel(0);
    load(R"(
objects:
  - name: Patch
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: MeshRenderer, enabled: false}
      - {type: PatchTrigger}
  - {name: FW, components: [{type: BoxCollider}]}
  - name: Truck
    children:
      - {name: Bed, rotation: [0, 0, 30], children: [{name: Load}]}
      - {name: DumperBackTrigger, components: [{type: BoxCollider, isTrigger: true}]}
  - name: Holder
    components: [{type: Manager}]
)");
    frames(1);
    // A holder but no unloading script: the bed cannot be read, so the truck does nothing.
    touch("/Patch", "/Truck/DumperBackTrigger");
    steps(2);
    EXPECT_TRUE(get<rc::BoxCollider>("/Patch").enabled());
    // No holder at all: even the wheels leave the patch as it is.
    engine().destroy(at("/Holder"));
    // This frame passes before the wheel arrives, so the contact happens in a scene where the
    // holder is already gone.
    frames(1);
    touch("/Patch", "/FW");
    steps(2);
    EXPECT_TRUE(get<rc::BoxCollider>("/Patch").enabled());
}

// Growth needs both the first level and a tipped bed, so the second and third cases each take away
// one of the two. Fill starts at a tenth of full size, far from both limits checked below.
TEST_F(PatchTest, TheFirstMissionsPatchGrowsUnderTheTippedBedAndEndsTheMissionOnce) {
    struct Case {
        int level;
        float bed;
        bool grows;
    } cases[] = {{0, 30, true}, {0, 5, false}, {1, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " bed " << c.bed);
        freshScene();
        addController();
        playLevel(c.level);
        load(R"(
objects:
  - name: Area
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: patchtriggerlevel1, patch: /Area/Fill}
    children:
      - {name: Fill, scale: [0.1, 0.1, 0.1]}
  - name: Truck
    children:
      - {name: Bed, children: [{name: Load}]}
      - {name: DumperBackTrigger, components: [{type: BoxCollider, isTrigger: true}]}
  - name: Unloading
    components: [{type: Level4, Mud_GO: /Truck/Bed/Load, mudParticles: /Pour}]
  - {name: Pour, active: false}
)");
        frames(1);
        tilt("/Truck/Bed", c.bed);
        touch("/Area", "/Truck/DumperBackTrigger");
        // Each physics step restarts a 2 s tween from where the patch is, so it closes in on
        // full size and passes nine tenths after about 4.4 s.
        advance(3.5);
        // The gap to full size starts at 0.9 and shrinks by about e^(-t/2). After 3.5 s the scale
        // is near 0.84, past one half but short of nine tenths, so the mission must still be open.
        EXPECT_FALSE(succeeded());
        EXPECT_EQ(at("/Area/Fill").transform().localScale().x > 0.5f, c.grows);
        // This makes 5 s in all, when the scale is near 0.93 and the limit has been crossed.
        advance(1.5);
        EXPECT_EQ(succeeded(), c.grows);
        EXPECT_EQ(at("/Area/Fill").transform().localScale().x >= 0.9f, c.grows);
        // A new controller starts without a success. The patch is still full grown and the truck
        // still inside, so if the ending were sent again during the next half second, this
        // controller would receive it.
        if (c.grows) {
            addController();
            advance(0.5);
            EXPECT_FALSE(succeeded());
        }
    }
}

// Builds the scene for either counter. Only patchleft is given the level11 reference. Unlike
// holderScene, zero pieces is written as a repeat count of 0, which yields no piece at all.
std::string piecesScene(const std::string& counter, const std::string& tag, int pieces) {
    return R"(
objects:
  - name: Counter
    components: [{type: )" +
           counter + R"(, parkiing: /Parking, vehicle: /Truck)" +
           (counter == "patchleft" ? ", level11: /Level11" : "") + R"(}]
  - {name: Parking, active: false}
  - {name: Level11}
  - name: Truck
    components: [{type: NavigationHud}]
  - name: Pieces
    children:
      - {name: Piece, tag: )" +
           tag + ", repeat: {count: " + std::to_string(pieces) + "}}\n";
}

class PiecesLeftTest : public VehicleFixture {
protected:
    // Returns after one frame, by which time the counter has already judged the pieces it was
    // given. A case can therefore check the outcome straight away.
    void play(const std::string& counter, const std::string& tag, int level, int pieces) {
        freshScene();
        addController();
        addHints();
        playLevel(level);
        load(piecesScene(counter, tag, pieces));
        frames(1);
    }
    // Puts away the first piece that is still active and then stops. The piece stays a child of
    // /Pieces, so later calls must skip the inactive ones. When none is active nothing happens.
    void removePiece() {
        rc::Object& pieces = at("/Pieces");
        for (size_t i = 0; i < pieces.childCount(); ++i)
            if (pieces.child(i)->activeSelf()) return pieces.child(i)->setActive(false);
    }
};

// The rows stand in pairs on either side of a limit: level 3 ends at 0 left, level 10 opens the
// parking at 61 but not at 62, and level 14 ends at 20 but not at 21. Level 5 has no outcome even
// with nothing left.
TEST_F(PiecesLeftTest, TheMudLeftEndsOrOpensTheMissionByLevel) {
    struct Case {
        int level, pieces;
        bool success, parking;
    } cases[] = {{3, 1, false, false},  {3, 0, true, false},    {10, 62, false, false},
                 {10, 61, false, true}, {14, 21, false, false}, {14, 20, true, false},
                 {5, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.pieces << " left");
        play("patchleft", "mud", c.level, c.pieces);
        EXPECT_EQ(succeeded(), c.success);
        EXPECT_EQ(active("/Parking"), c.parking);
        // The Level11 object gives way to the parking: it is hidden exactly when the parking opens
        // and stays visible when the mission simply succeeds.
        EXPECT_EQ(active("/Level11"), !c.parking);
        // The list is kept at every level, including level 5 where the count decides nothing.
        EXPECT_EQ(get<game::patchleft>("/Counter").a.size(), static_cast<size_t>(c.pieces));
        if (c.parking) {
            EXPECT_EQ(hintText(), "Welldone Go to parking now");
        }
    }
}

// Starting from 63, the first removal leaves 62 and changes nothing, and the second reaches 61 and
// opens the parking.
TEST_F(PiecesLeftTest, TheParkingSpotOpensOnceWhenThePilesGoDown) {
    play("patchleft", "mud", 10, 63);
    removePiece();
    frames(1);
    EXPECT_FALSE(active("/Parking"));
    removePiece();
    frames(1);
    EXPECT_TRUE(active("/Parking"));
    auto& hud = get<rc::NavigationHud>("/Truck");
    EXPECT_EQ(hud.latestTarget(), &at("/Parking"));
    // With the targets cleared, a removal down to 60 still meets the limit. A count that stays at
    // 0 proves that the parking was announced once and not on each frame below it.
    hud.clearTargets();
    removePiece();
    frames(2);
    EXPECT_EQ(hud.targetCount, 0);
}

TEST_F(PiecesLeftTest, TheListOfMudLeftFollowsEveryChangeOfTheMud) {
    // The counter keeps its list from frame to frame: after each change it must hold
    // exactly the active mud, in the engine's order, never what the last frame found.
    play("patchleft", "mud", 5, 4);
    rc::Object& pieces = at("/Pieces");
    // Both pointers are taken before any change, since child positions shift once a piece is
    // destroyed. The sixth step destroys the first piece, and no later step uses it.
    rc::Object* first = pieces.child(0);
    rc::Object* second = pieces.child(1);
    rc::Object* made = nullptr;
    // The changes run in order on one scene, each building on the state left by the one before.
    // The left field is the count after the change and one frame.
    struct Step {
        const char* what;
        std::function<void()> change;
        size_t left;
    };
    const Step steps[] = {
        {"nothing", [] {}, 4},
        {"one put away", [&] { first->setActive(false); }, 3},
        {"back again", [&] { first->setActive(true); }, 4},
        {"one untagged", [&] { second->setTag("Untagged"); }, 3},
        {"tagged again, now last", [&] { second->setTag("mud"); }, 4},
        {"one gone and one made in its place",
         [&] {
             // One piece goes and another comes between two frames, so the count stays at 4. A
             // list refreshed only when the count changes would keep the destroyed piece.
             engine().destroy(*first);
             made = &engine().createObject("Piece", &pieces);
             made->setTag("mud");
         },
         4},
        {"the same count in another order",
         [&] {
             // Losing and regaining the tag moves this piece behind the newly made one. Count and
             // members are the same as before, and only the order tells the lists apart.
             second->setTag("Untagged");
             second->setTag("mud");
         },
         4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        frames(1);
        const std::vector<rc::Object*> expected = engine().findAllWithTag("mud");
        const auto& kept = get<game::patchleft>("/Counter").a;
        // Both sizes are asserted before the loop, which indexes the expected list by the length
        // of the kept one and would otherwise run past its end.
        ASSERT_EQ(kept.size(), step.left);
        ASSERT_EQ(expected.size(), step.left);
        for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].get(), expected[i]) << i;
    }
    EXPECT_NE(made, nullptr);
}

// The limit at level 12 is 19: twenty pieces leave everything as it was, and one removal opens the
// parking and switches the counter's own object off. The mission itself is not ended by this.
TEST_F(PiecesLeftTest, TheConcreteCounterOpensTheParkingAndHidesItself) {
    play("patchleftlevel13", "Ejectmixer2", 12, 20);
    EXPECT_FALSE(active("/Parking"));
    EXPECT_TRUE(active("/Counter"));
    removePiece();
    frames(1);
    EXPECT_TRUE(active("/Parking"));
    EXPECT_FALSE(active("/Counter"));
    EXPECT_EQ(get<rc::NavigationHud>("/Truck").latestTarget(), &at("/Parking"));
    EXPECT_FALSE(succeeded());
    // At any other level it only counts.
    play("patchleftlevel13", "Ejectmixer2", 11, 0);
    EXPECT_FALSE(active("/Parking"));
    EXPECT_TRUE(active("/Counter"));
}

class AsphaltTest : public VehicleFixture {};

// The wheel and the chute overlap the strip at the same time, so the test can tell which of them
// the spray listens to, both on entering and on leaving.
TEST_F(AsphaltTest, TheSprayFollowsTheChuteOnly) {
    load(R"(
objects:
  - name: Strip
    components:
      - {type: BoxCollider, isTrigger: true}
      - {type: AsphaltEnabling, asphaltParticles: /Spray}
  - {name: Spray, active: false}
  - {name: ejectionArea, components: [{type: BoxCollider}]}
  - {name: FW, components: [{type: BoxCollider}]}
)");
    frames(1);
    touch("/Strip", "/FW");
    steps(2);
    EXPECT_FALSE(active("/Spray"));
    touch("/Strip", "/ejectionArea");
    steps(1);
    EXPECT_TRUE(active("/Spray"));
    // The wheel has been inside since the first touch, so this is a real exit, and it must not
    // stop the spray while the chute remains.
    leave("/Strip", "/FW");
    steps(1);
    EXPECT_TRUE(active("/Spray"));
    leave("/Strip", "/ejectionArea");
    steps(1);
    EXPECT_FALSE(active("/Spray"));
}

}  // namespace
