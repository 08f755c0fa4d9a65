// Clearing detectors: pieces removed and counted on the bar, the bulldozer's full bar, the
// per-level tags of the rock detector and the single pile picked up by the blade.

#include "game/missions/bulldozerdetector.h"
#include "game/vehicles/manager.h"
#include "game/vehicles/newmnger.h"
#include "platform/ui/image.h"
#include "tests/game/game_fixture.h"

namespace {

// A detector at /Detector carrying `detector`, its bar (hidden) with a fill image, a clearing
// effect, a work area, and `pieces` loose pieces per tag "mud" and "Ejectmixer2".
std::string clearingScene(const std::string& detector, int pieces) {
    std::string list;
    // A piece is named by its tag followed by its index, so the first piece tagged "Ejectmixer2"
    // is called "Ejectmixer20".
    for (const char* tag : {"mud", "Ejectmixer2"})
        for (int i = 0; i < pieces; ++i)
            list += std::string("  - {name: ") + tag + std::to_string(i) + ", tag: " + tag +
                    ", components: [{type: BoxCollider}]}\n";
    // Fill starts at 0.5 so that a detector that empties its bar can be told from one that leaves
    // it alone. The detector text becomes a list item of the Detector's components, and the pieces
    // follow after the line break as further objects.
    return R"(
objects:
  - name: Bar
    active: false
    children:
      - name: Fill
        components: [{type: Image, fillMethod: Horizontal, fillAmount: 0.5}]
  - {name: Effect, active: false}
  - name: Area
    tag: Newtag
    components: [{type: BoxCollider}]
  - name: Detector
    components:
      - {type: BoxCollider, isTrigger: true}
      - )" +
           detector + "\n" + list;
}

class ClearingTest : public GameFixture {
protected:
    float fill() { return get<rc::Image>("/Bar/Fill").fillAmount(); }
    // True only when the piece no longer exists; a piece that was merely hidden would still be
    // found.
    bool gone(const std::string& piece) { return engine().findPath("/" + piece) == nullptr; }
    /// Touches pieces first..last-1 of a tag, one a step.
    void sweep(const std::string& tag, int first, int last) {
        for (int i = first; i < last; ++i) {
            touch("/" + tag + std::to_string(i), "/Detector");
            step();
        }
    }
};

// The pieces are split into 89 and 1. After 89 the fill is about 89/90, or 0.989, which lies
// between the two bounds, and the last piece alone must bring completion.
TEST_F(ClearingTest, BulldozerDetectorCompletesAtTheNinetiethPieceOnly) {
    addController();
    playLevel(2);
    load(clearingScene("{type: bulldozerdetector, bar: /Bar, paricle: /Effect}", 90));
    frames(1);
    EXPECT_EQ(fill(), 0.0f) << "emptied before the first frame";
    sweep("mud", 0, 89);
    frames(1);
    EXPECT_LT(fill(), 1.0f);
    EXPECT_GT(fill(), 0.98f);
    EXPECT_FALSE(succeeded()) << "89 pieces";
    EXPECT_TRUE(gone("mud88"));
    sweep("mud", 89, 90);
    // The comparison is exact on purpose, because the fill is a sum of rounded floats and a total
    // slightly below 1 would not count as full.
    EXPECT_EQ(fill(), 1.0f) << "ninety additions of the 32-bit ninetieth reach exactly 1";
    frames(1);
    EXPECT_TRUE(succeeded());
    EXPECT_TRUE(get<game::bulldozerdetector>("/Detector").compltetion);
}

// Removing and counting a piece does not depend on the work area, which only controls whether the
// bar is shown. Leaving the area hides the bar and the effect but keeps the progress.
TEST_F(ClearingTest, BulldozerDetectorCountsPiecesOutsideTheWorkArea) {
    playLevel(2);
    load(clearingScene("{type: bulldozerdetector, bar: /Bar, paricle: /Effect}", 2));
    frames(1);
    sweep("mud", 0, 1);
    EXPECT_TRUE(gone("mud0"));
    EXPECT_TRUE(active("/Effect"));
    EXPECT_FALSE(active("/Bar")) << "the bar shows only inside the work area";
    EXPECT_FLOAT_EQ(fill(), game::bulldozerdetector::kPerPiece);

    sweep("Ejectmixer2", 0, 1);
    EXPECT_FALSE(gone("Ejectmixer20")) << "other tags stay";

    touch("/Area", "/Detector");
    step();
    EXPECT_TRUE(active("/Bar"));
    leave("/Area", "/Detector");
    step();
    EXPECT_FALSE(active("/Bar"));
    EXPECT_FALSE(active("/Effect"));
    EXPECT_FLOAT_EQ(fill(), game::bulldozerdetector::kPerPiece) << "the bar keeps its fill";
}

// dtectrock by level index: which tag it clears and what each piece adds.
struct RockCase {
    int level;
    const char* clears;  // nullptr: nothing
    const char* keeps;
    // The share of the full bar that one piece adds, so 0.02 means fifty pieces fill it.
    float perPiece;
};

class RockDetectorTest : public ClearingTest, public ::testing::WithParamInterface<RockCase> {};

// The area and one piece of each tag enter in the same step, so the detector has to pick the right
// piece by level and tag, not by order of arrival.
TEST_P(RockDetectorTest, ClearsOnlyItsLevelsTag) {
    const RockCase& c = GetParam();
    playLevel(c.level);
    load(clearingScene("{type: dtectrock, bar: /Bar}", 1));
    frames(1);
    EXPECT_EQ(fill(), 0.0f);
    touch("/Area", "/Detector");
    touch("/mud0", "/Detector");
    touch("/Ejectmixer20", "/Detector");
    step();
    if (!c.clears) {
        EXPECT_FALSE(gone("mud0"));
        EXPECT_FALSE(gone("Ejectmixer20"));
        EXPECT_FALSE(active("/Bar")) << "never shows its bar";
        EXPECT_EQ(fill(), 0.0f);
        // The levels that clear nothing stop here, as both tag pointers are null and building a
        // string from them below would be undefined.
        return;
    }
    EXPECT_TRUE(gone(std::string(c.clears) + "0"));
    EXPECT_FALSE(gone(std::string(c.keeps) + "0"));
    EXPECT_FLOAT_EQ(fill(), c.perPiece);
    EXPECT_TRUE(active("/Bar"));
    leave("/Area", "/Detector");
    step();
    EXPECT_FALSE(active("/Bar"));
}

INSTANTIATE_TEST_SUITE_P(Levels, RockDetectorTest,
                         ::testing::Values(RockCase{10, "mud", "Ejectmixer2", 0.00714286f},
                                           RockCase{12, "Ejectmixer2", "mud", 0.02f},
                                           RockCase{14, "mud", "Ejectmixer2", 0.01851852f},
                                           RockCase{3, nullptr, nullptr, 0},
                                           RockCase{11, nullptr, nullptr, 0}));

// SetUp only loads the scene. The level is chosen by each test before its first frame, and the
// counters are reached through their shared instances, which belong to Holder with four children
// and Holder2 with two.
class PileTest : public GameFixture {
protected:
    void SetUp() override {
        load(R"(
objects:
  - name: Hook
    components: [{type: BoxCollider}]
    children:
      - {name: Load, active: false}
  - name: Blade
    components: [{type: BoxCollider}]
  - name: Bar2
    components: [{type: Image, fillAmount: 0}]
  - name: Holder
    components: [{type: Manager, afterMat: done}]
    children: [{name: P0}, {name: P1}, {name: P2}, {name: P3}]
  - name: Holder2
    components: [{type: NEWMNGER, progressBar: /Bar2}]
    children: [{name: Q0}, {name: Q1}]
  - name: Pile
    components: [{type: BoxCollider, isTrigger: true}, {type: detectbulldozer}]
)");
    }
};

// The load appears on entry, and the pile goes somewhere between 0.3 and 0.6 s later. The second
// counter drops from 0 to -1, yet its bar shows the first counter's progress: 1 patch done out of
// 4 children gives 0.25.
TEST_F(PileTest, BladePicksThePileUpInLevelThree) {
    playLevel(3);
    frames(1);
    game::Manager::instance.get()->patchesDone = 1;
    touch("/Hook", "/Pile");
    step();
    EXPECT_TRUE(active("/Hook/Load")) << "the load shows on the blade";
    advance(0.3);
    EXPECT_NE(engine().findPath("/Pile"), nullptr);
    advance(0.3);
    EXPECT_FALSE(active("/Hook/Load"));
    EXPECT_EQ(engine().findPath("/Pile"), nullptr) << "the pile is gone";
    EXPECT_EQ(game::NEWMNGER::instance.get()->patchesDone, -1.0f);
    EXPECT_FLOAT_EQ(get<rc::Image>("/Bar2").fillAmount(), 0.25f) << "the first counter's share";
}

TEST_F(PileTest, IgnoredOutsideLevelThreeAndByOtherParts) {
    playLevel(4);
    frames(1);
    touch("/Hook", "/Pile");
    advance(1.0);
    EXPECT_FALSE(active("/Hook/Load"));
    EXPECT_NE(engine().findPath("/Pile"), nullptr);
    // Hook has not left the pile when the level changes to 3, so this part also shows that only a
    // new entry in level 3 picks the pile up.
    playLevel(3);
    touch("/Blade", "/Pile");
    advance(1.0);
    EXPECT_NE(engine().findPath("/Pile"), nullptr) << "only the blade named Hook";
    EXPECT_EQ(game::NEWMNGER::instance.get()->patchesDone, 0.0f);
}

}  // namespace
