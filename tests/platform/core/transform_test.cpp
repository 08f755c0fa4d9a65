// Rotation conventions (Euler degrees applied Z, X, Y; read back in [0, 360)) and poses
// through parents.

#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "tests/platform/core/core_fixture.h"

namespace rc::coretest {
namespace {

using TransformTest = CoreTest;

/// Angles equal modulo 360, within a tolerance.
void expectAngles(Vec3 got, Vec3 want, float tol = 1e-2f) {
    // The distance is taken the short way round: 359.995 against 0.002 differs by 359.993, which
    // becomes 0.007. The wanted angle may be given in any turn, such as -10 for 350, but the angle
    // read must itself lie in [0, 360).
    for (int i = 0; i < 3; ++i) {
        float d = std::fabs(wrapDegrees(got[i]) - wrapDegrees(want[i]));
        d = std::min(d, 360 - d);
        EXPECT_LT(d, tol) << "axis " << i << ": got " << got[i] << ", want " << want[i];
        EXPECT_GE(got[i], 0);
        EXPECT_LT(got[i], 360);
    }
}

// Each component is compared on its own with an absolute tolerance, so it suits values of a few
// units.
void expectNear(Vec3 got, Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(TransformTest, BedTippedSlightlyBelowLevelReads359) {
    Object& bed = engine.createObject("Bed");
    // -0.5 should read 359.5 and -1 should read 359. The smallest tip, -0.01, comes closest to the
    // upper end, where rounding could give 360 itself, hence the separate strict check.
    for (float z : {-0.5f, -0.01f, -1.0f}) {
        bed.transform().setLocalEulerAngles({0, 0, z});
        const float read = bed.transform().localEulerAngles().z;
        EXPECT_NEAR(read, 360 + z, 1e-2) << z;
        EXPECT_LT(read, 360.0f);
    }
    bed.transform().setLocalEulerAngles({0, 0, 25});
    EXPECT_NEAR(bed.transform().localEulerAngles().z, 25, 1e-3);
}

TEST_F(TransformTest, AnglesSetReadBackExactlyUntilTheRotationChangesOtherwise) {
    // Thresholds such as "tipped at 20 degrees or more" and a dump window of 75..85 compare
    // angles that scripts and tweens set; they must not read 19.9999981.
    Object& bed = engine.createObject("Bed");
    // 380 has to stay last: it leaves the bed at 20, which the copy below is expected to read. -1
    // reads as 359.
    for (float z : {20.0f, 75.0f, 85.0f, -1.0f, 380.0f}) {
        bed.transform().setLocalEulerAngles({0, 0, z});
        EXPECT_EQ(bed.transform().localEulerAngles().z, wrapDegrees(z)) << z;
    }
    // The copy must carry the angles as they were set. Working them out again from the quaternion
    // could miss 20 by a rounding error, and this comparison is exact.
    Object& copy = engine.instantiate(bed);
    EXPECT_EQ(copy.transform().localEulerAngles().z, 20.0f);  // wrapped 380
    // A rotation given as a quaternion has no angles to remember, so they are worked out from it
    // and compared with a tolerance. Angles kept from the earlier set would still read 20.
    bed.transform().setLocalRotation(quatFromEuler({0, 0, 30}));
    EXPECT_NEAR(bed.transform().localEulerAngles().z, 30, 1e-3);
    bed.transform().setLocalEulerAngles({0, 0, 40});
    // Turning must also drop the remembered angles: they would read 40 instead of 45.
    bed.transform().rotate({0, 0, 5});
    EXPECT_NEAR(bed.transform().localEulerAngles().z, 45, 1e-3);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // Every x here lies between -90 and 90. Beyond that the same rotation has another name, for
    // example (100, 0, 0) is also (80, 180, 180), and comparing angle by angle would fail for a
    // correct result.
    const Vec3 cases[] = {
        {0, 0, 0},       {10, 20, 30},    {-10, 350, 5},  {80, 45, 200}, {-80, 10, 10},
        {45, -135, 270}, {0, 180, 0},     {0, 0, 180},    {30, 0, -90},  {-45, 720, 15},
        {89, 1, 2},      {-89, 359, 358}, {0.001f, 0, 0}, {5, 90, 0},    {0, 270, 359.5f},
    };
    for (const Vec3& angles : cases) {
        SCOPED_TRACE(testing::Message() << angles.x << ", " << angles.y << ", " << angles.z);
        // Goes through the conversion functions alone, with no transform that could hand back
        // remembered angles.
        const Vec3 back = eulerFromQuat(quatFromEuler(angles));
        expectAngles(back, angles);
        // The read-back names the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(quatFromEuler(back), quatFromEuler(angles))), 1, 1e-5);
    }
}

TEST_F(TransformTest, EulerOrderIsZThenXThenY) {
    // Forward (0, 0, 1): x 90 tips it to (0, -1, 0), which y 90 leaves alone; applied the
    // other way round y would first swing it to (1, 0, 0).
    expectNear(quatFromEuler({90, 90, 0}) * Vec3(0, 0, 1), {0, -1, 0});
    // Right (1, 0, 0): z 90 turns it to up, then x 90 to (0, 0, 1).
    expectNear(quatFromEuler({90, 0, 90}) * Vec3(1, 0, 0), {0, 0, 1});
    // Neither product above shows the sign of a y turn, so it is pinned by itself: forward goes to
    // +x.
    expectNear(quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
}

TEST_F(TransformTest, GimbalLockReadsAConsistentRotation) {
    // With x at 90 or -90, y and z turn about the same axis and only their combination is
    // determined: (90, 30, 20) is the same rotation as (90, 10, 0). So the rotations are compared,
    // not the angles.
    for (float x : {90.0f, -90.0f}) {
        const Quat q = quatFromEuler({x, 30, 20});
        const Vec3 back = eulerFromQuat(q);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(quatFromEuler(back), q)), 1, 1e-4) << x;
    }
}

TEST_F(TransformTest, WorldPoseGoesThroughParents) {
    Object& p = engine.createObject("P");
    p.transform().setPosition({1, 2, 3});
    p.transform().setLocalEulerAngles({0, 90, 0});
    // Uniform, so the turns below it cause no skew and the child's world scale is plainly 2 on
    // each axis.
    p.transform().setLocalScale({2, 2, 2});
    Object& c = engine.createObject("C", &p);
    c.transform().setLocalPosition({1, 0, 0});
    c.transform().setLocalEulerAngles({0, 0, 30});
    Object& g = engine.createObject("G", &c);
    g.transform().setLocalPosition({0, 1, 0});

    expectNear(c.transform().position(), {1, 2, 1});  // (2, 0, 0) turned 90 about y
    // The child's z turn is applied before the parent's y turn, which is the Euler order itself,
    // so the two angles appear side by side.
    expectAngles(c.transform().eulerAngles(), {0, 90, 30});
    expectNear(c.transform().lossyScale(), {2, 2, 2});
    // The roll about z leaves forward where it is; the parent's y 90 then swings it to +x.
    expectNear(c.transform().forward(), {1, 0, 0});
    // G: up one unit in C's frame, scaled 2, rolled 30 about z then turned by P.
    const Vec3 expected = c.transform().position() + c.transform().rotation() * Vec3(0, 2, 0);
    // In numbers: (0, 2, 0) rolled by 30 is (-1, 1.732, 0), turned by 90 about y it is (0, 1.732,
    // 1), and added to C's position it gives (1, 3.732, 2).
    expectNear(g.transform().position(), expected);

    // Setting a world position has to go back through both parents' scale and rotation to find the
    // local one; reading it takes the same path forward.
    g.transform().setPosition({5, 5, 5});
    expectNear(g.transform().position(), {5, 5, 5});
    expectNear(c.transform().inverseTransformPoint(c.transform().transformPoint({1, 2, 3})),
               {1, 2, 3});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessAskedNot) {
    Object& a = engine.createObject("A");
    a.transform().setPosition({3, 0, 0});
    a.transform().setLocalEulerAngles({0, 45, 0});
    a.transform().setLocalScale({2, 1, 1});
    Object& b = engine.createObject("B");
    b.transform().setPosition({0, 0, -4});
    b.transform().setLocalEulerAngles({10, 0, 0});
    Object& c = engine.createObject("C", &a);
    c.transform().setLocalPosition({1, 1, 1});
    // The scale turns (1, 1, 1) into (2, 1, 1), and the 45 degree turn plus A's position puts it
    // at about (5.12, 1, -0.71). The pose is recorded here because A's frame stops counting after
    // the move.
    const Vec3 pos = c.transform().position();
    const Quat rot = c.transform().rotation();

    // B has another position and rotation, so keeping the world pose means new local values. World
    // scale isn't compared.
    c.setParent(&b);
    EXPECT_EQ(c.parent(), &b);
    expectNear(c.transform().position(), pos);
    EXPECT_NEAR(std::abs(glm::dot(c.transform().rotation(), rot)), 1, 1e-5);

    c.setParent(nullptr);
    EXPECT_EQ(c.parent(), nullptr);
    expectNear(c.transform().position(), pos);
    // An object that loses its parent is appended to the end of the root list.
    EXPECT_EQ(engine.roots().back().get(), &c);

    // C was a root, so its local position equalled its world position. Those numbers now count
    // from B, and the world position moves.
    c.setParent(&b, false);
    expectNear(c.transform().localPosition(), pos);  // local values kept
    // One child, not two: C's earlier stay under B left no entry behind.
    EXPECT_EQ(b.childCount(), 1u);
    EXPECT_EQ(c.siblingIndex(), 0u);
}

TEST_F(TransformTest, SetParentRefusesACycle) {
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B", &a);
    Object& c = engine.createObject("C", &b);
    // Hanging A below its own grandchild would close a loop and cut all three off from the roots.
    // The next call tries the shortest loop, an object under itself. Both leave the hierarchy as
    // it was.
    a.setParent(&c);
    a.setParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(c.path(), "/A/B/C");
}

// The world version lets the physics skip colliders that did not move: every change that
// can move a child's world pose must change it, and nothing else may.
TEST_F(TransformTest, WorldVersionChangesWithEveryMoveUpTheChainAndOnlyThen) {
    Object& root = engine.createObject("Root");
    Object& arm = engine.createObject("Arm", &root);
    Object& tip = engine.createObject("Tip", &arm);
    Object& other = engine.createObject("Other");
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The moves run in this order and build on each other, and each must set a value that differs
    // from the current one, since setting an equal value counts as no change. The last takes the
    // arm away from "Other", which the later check with that object relies on.
    const Case moves[] = {
        {"root local position",
         [&] {
             root.transform().setLocalPosition({1, 2, 3});
         }},
        {"arm world position",
         [&] {
             arm.transform().setPosition({0, 5, 0});
         }},
        {"root rotation",
         [&] {
             root.transform().setLocalEulerAngles({0, 30, 0});
         }},
        {"arm world rotation",
         [&] {
             arm.transform().setRotation(quatFromEuler({10, 0, 0}));
         }},
        {"root scale",
         [&] {
             root.transform().setLocalScale({2, 2, 2});
         }},
        {"tip translate",
         [&] {
             tip.transform().translate({0, 0, 1});
         }},
        {"tip rotate",
         [&] {
             tip.transform().rotate({0, 0, 15});
         }},
        {"arm local rotation",
         [&] {
             arm.transform().setLocalRotation(quatFromEuler({0, 0, 5}));
         }},
        // Moved under an older chain without keeping the pose: the version still moves on.
        {"arm under another parent", [&] { arm.setParent(&other, false); }},
        {"arm back to a root", [&] { arm.setParent(nullptr, false); }},
    };
    for (const Case& c : moves) {
        // Read again before each move, so every move has to change the version by itself and can't
        // pass on an earlier one's change.
        const uint64_t before = tip.transform().worldVersion();
        c.change();
        EXPECT_NE(tip.transform().worldVersion(), before) << c.what;
    }

    const Transform& t = tip.transform();
    // Read once for all the cases below, so a change made by one of them would still show in the
    // next.
    const uint64_t settled = t.worldVersion();
    // "Other" counts as unrelated here only because the arm has left it; under that parent its
    // move would also move the tip.
    const Case stills[] = {
        {"reads", [&] { (void)t.position(), (void)t.rotation(), (void)t.lossyScale(); }},
        {"the same local position", [&] { tip.transform().setLocalPosition(t.localPosition()); }},
        {"the same local scale", [&] { tip.transform().setLocalScale(t.localScale()); }},
        {"the same local rotation", [&] { tip.transform().setLocalRotation(t.localRotation()); }},
        {"a sibling's move",
         [&] {
             other.transform().setLocalPosition({9, 9, 9});
         }},
        {"the same parent again", [&] { tip.setParent(&arm); }},
    };
    for (const Case& c : stills) {
        c.change();
        EXPECT_EQ(t.worldVersion(), settled) << c.what;
    }
}

/// The world matrix and rotation worked out from the local poses alone, kept nowhere.
Mat4 freshMatrix(const Object& o) {
    // Goes up to the root by recursion and multiplies parent by local on the way back. The
    // comparisons with it are exact, so a transform has to multiply in this same order to match.
    return o.parent() ? freshMatrix(*o.parent()) * o.transform().localMatrix()
                      : o.transform().localMatrix();
}
Quat freshRotation(const Object& o) {
    // Normalized at each link below the root, not once at the end. Rounding makes the two differ
    // in the last bits, and the tests compare with ==.
    return o.parent() ? glm::normalize(freshRotation(*o.parent()) * o.transform().localRotation())
                      : o.transform().localRotation();
}

// World poses are kept between reads; every change up the chain, a new parent and a copy
// read as if worked out afresh.
TEST_F(TransformTest, KeptWorldPosesFollowEveryChangeUpTheChain) {
    Object& root = engine.createObject("Root");
    Object& arm = engine.createObject("Arm", &root);
    Object& tip = engine.createObject("Tip", &arm);
    Object& other = engine.createObject("Other");
    other.transform().setLocalEulerAngles({0, 90, 0});
    // Captured by reference, so a case can point the checks at the copy's tip.
    Object* watched = &tip;
    auto expectFresh = [&](const char* what) {
        SCOPED_TRACE(what);
        const Transform& t = watched->transform();
        const Mat4 want = freshMatrix(*watched);
        // Compared without a tolerance: a kept pose must equal the fresh one exactly, not just lie
        // close to it.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_EQ(t.worldMatrix()[c][r], want[c][r]);
        EXPECT_EQ(t.rotation(), freshRotation(*watched));
        EXPECT_EQ(t.position(), Vec3(want * Vec4(0, 0, 0, 1)));
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each change starts from the state the previous one left. The arm is a root by the time it is
    // copied, and only the copy goes under "Root", so the last case moves the copy and not the
    // original.
    const Case changes[] = {
        {"nothing yet", [] {}},
        {"root moved",
         [&] {
             root.transform().setLocalPosition({1, 2, 3});
         }},
        {"root turned",
         [&] {
             root.transform().setLocalEulerAngles({0, 30, 0});
         }},
        {"root scaled",
         [&] {
             root.transform().setLocalScale({2, 1, 2});
         }},
        {"arm set in world space",
         [&] {
             arm.transform().setPosition({0, 5, 0});
         }},
        {"arm turned in world space",
         [&] {
             arm.transform().setRotation(quatFromEuler({10, 0, 0}));
         }},
        {"tip itself",
         [&] {
             tip.transform().translate({0, 0, 1}), tip.transform().rotate({0, 0, 15});
         }},
        {"arm under another parent", [&] { arm.setParent(&other, false); }},
        {"the new parent turned",
         [&] {
             other.transform().rotate({5, 0, 0});
         }},
        {"arm back to a root", [&] { arm.setParent(nullptr, false); }},
        {"a copy of the arm", [&] { watched = engine.instantiate(arm, &root).findChild("Tip"); }},
        {"the copy's parent moved",
         [&] {
             root.transform().translate({0, 1, 0});
         }},
    };
    for (const Case& c : changes) {
        // Without this read there might be no kept pose to go stale, and a change that failed to
        // mark it would pass unnoticed.
        expectFresh("before");  // reads keep the poses
        c.change();
        expectFresh(c.what);
    }
}

// A chain deeper than one walk lists is worked out link by link, to the same numbers.
TEST_F(TransformTest, DeepChainsReadTheSamePosesAsShallowOnes) {
    // The three neighbouring depths would reveal a link dropped or counted twice where a long
    // chain is divided; 70 is more than twice as deep.
    for (int depth : {3, 31, 32, 33, 70}) {
        SCOPED_TRACE(depth);
        std::vector<Object*> chain{&engine.createObject("Link")};
        for (int i = 1; i < depth; ++i) {
            chain.push_back(&engine.createObject("Link", chain.back()));
            // The pose varies with the index, so links can't be swapped or skipped without
            // changing the result.
            chain.back()->transform().setLocalPosition({0.1f * i, 1.3f, -0.7f});
            chain.back()->transform().setLocalEulerAngles({3.0f * i, 7, 1.5f});
        }
        auto expectFresh = [&](const char* what) {
            SCOPED_TRACE(what);
            // The tip is read first, then a link halfway up, so a link whose pose may have been
            // worked out on the way to the tip is checked as well.
            for (Object* o : {chain.back(), chain[chain.size() / 2]}) {
                const Mat4 want = freshMatrix(*o);
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        EXPECT_EQ(o->transform().worldMatrix()[c][r], want[c][r]);
                EXPECT_EQ(o->transform().rotation(), freshRotation(*o));
            }
        };
        expectFresh("first read");
        // Everything below this link turns with it, so both checked poses are out of date,
        // including across the whole length of the longest chain.
        chain[1]->transform().rotate({0, 11, 0});
        expectFresh("a link near the root turned");
        // For the deeper chains this moves the tip but leaves the middle link alone. At depth 3 it
        // is the middle link itself.
        chain[chain.size() - 2]->transform().translate({0, 0, 2});
        expectFresh("the link above the tip moved");
        // The local pose is kept, and the tip's chain shrinks to two links, whatever its depth was
        // before.
        chain.back()->setParent(chain[0], false);
        expectFresh("the tip under the root");
    }
}

// The write-back of a moving body sets its world rotation through its parent's rotation as
// read before: the same local rotation, angles and read-back as setRotation gives.
TEST_F(TransformTest, SettingTheRotationUnderAKnownParentRotationIsSetRotation) {
    // The two children share a parent and get the same start angles, so they can differ only by
    // the call that sets their world rotation.
    Object& parent = engine.createObject("Parent");
    Object& viaSet = engine.createObject("A", &parent);
    Object& viaUnder = engine.createObject("B", &parent);
    struct Case {
        Vec3 parentAngles;
        Vec3 startAngles;  // set as angles first (their hint is kept if nothing turns)
        Quat world;
    };
    // In the second case the parent already supplies the whole turn: world y 30 under parent y 30
    // leaves no local rotation, which is what the start angles gave. In the last, the world
    // rotation is the parent's times the start rotation, so up to rounding nothing turns there
    // either.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, quatFromEuler({10, 20, 30})},
        {{0, 30, 0}, {0, 0, 0}, quatFromEuler({0, 30, 0})},  // no turn of its own
        {{15, 250, 3}, {20, 0, 0}, quatFromEuler({35, 250, 3})},
        {{0, 90, 0}, {0, 45, 0}, glm::normalize(Quat(0.2f, 0.1f, -0.9f, 0.3f))},
        {{1, 2, 3}, {4, 5, 6}, quatFromEuler({1, 2, 3}) * quatFromEuler({4, 5, 6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parentAngles.x << " " << c.parentAngles.y);
        // The parent is turned first, as its rotation, inverse and version are read afterwards and
        // passed in as the known frame.
        parent.transform().setLocalEulerAngles(c.parentAngles);
        viaSet.transform().setLocalEulerAngles(c.startAngles);
        viaUnder.transform().setLocalEulerAngles(c.startAngles);
        viaSet.transform().setRotation(c.world);
        const Quat read = viaUnder.transform().setRotationUnder(
            parent.transform().rotation(), glm::inverse(parent.transform().rotation()),
            parent.transform().worldVersion(), c.world);
        EXPECT_EQ(viaUnder.transform().localRotation(), viaSet.transform().localRotation());
        // Compared apart from the rotation because angles that were set are remembered: both calls
        // must agree on whether to keep them or work them out anew.
        EXPECT_EQ(viaUnder.transform().localEulerAngles(), viaSet.transform().localEulerAngles());
        // The call returns the resulting world rotation, so the caller can go on without reading
        // it back through the chain.
        EXPECT_EQ(read, viaSet.transform().rotation());
        EXPECT_EQ(viaUnder.transform().rotation(), read);
        EXPECT_EQ(viaUnder.transform().worldVersionUnder(parent.transform().worldVersion()),
                  viaUnder.transform().worldVersion());
    }
    // A new parent is a change of the world version, seen from below as from the chain.
    Object& other = engine.createObject("Other");
    const uint64_t before = viaUnder.transform().worldVersion();
    viaUnder.setParent(&other, false);
    // Asked with the parent's version before the chain is read, so the new parent must be noticed
    // from this side alone. The chain then has to report the same number.
    const uint64_t under = viaUnder.transform().worldVersionUnder(other.transform().worldVersion());
    EXPECT_GT(under, before);
    EXPECT_EQ(viaUnder.transform().worldVersion(), under);
}

// A moving body's riders are placed from the pose its write-back keeps through its
// parent's frame: the matrix and rotation kept that way are the chain's own, to the bit,
// and a later read through the chain finds them.
TEST_F(TransformTest, APoseKeptUnderAKnownParentIsTheChainsOwnToTheBit) {
    struct Case {
        Vec3 rootAt, rootAngles, rootScale;  // the parent's parent
        Vec3 parentAt, parentAngles, parentScale;
        Vec3 at, angles, scale;  // the child's local pose before the rotation is set
        Quat world;              // the world rotation set under the parent
    };
    // Besides an all-neutral chain, the cases mix large and very small values, uneven and mirrored
    // scales, a near-vertical x angle and negative zeros, where a different order of operations
    // would show in the last bits.
    const Case cases[] = {
        {{0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         Quat(1, 0, 0, 0)},
        {{3, -2, 40},
         {0, 90, 0},
         {1, 1, 1},
         {0, 0, -10},
         {0, 30, 0},
         {1, 1, 1},
         {1.5f, 0.57f, 7},
         {0, 0, 0},
         {1, 1, 1},
         quatFromEuler({1, 33, 2})},
        {{-0.0f, 0, 0},
         {15, 250, 3},
         {2, 2, 2},
         {1e3f, 0.1f, -1e3f},
         {0, 0, 359},
         {1, -1, 1},
         {-0.0f, -0.0f, 2},
         {20, 0, 0},
         {0.5f, 3, 1},
         glm::normalize(Quat(0.2f, 0.1f, -0.9f, 0.3f))},
        {{0, 0, 0},
         {89.9f, 0, 0},
         {1, 1, 1e-3f},
         {0, 5, 0},
         {0, 180, 180},
         {3, 3, 3},
         {0.25f, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         Quat(0, 0, 1, 0)},
    };
    const auto sameBits = [](const auto& a, const auto& b) {
        // Stricter than ==, which calls 0 and -0 equal although their bytes differ. Both arguments
        // must have the same type, as only the size of the first is used.
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parentAngles.y << " " << c.at.x);
        Object* chains[2] = {};
        // Two chains with identical local poses: the first is set and read through its known
        // parent, the second by the ordinary calls. The loop variable refers to the array slot, so
        // assigning it fills the array.
        for (Object*& child : chains) {
            Object& root = engine.createObject("Root");
            Object& parent = engine.createObject("Parent", &root);
            child = &engine.createObject("Child", &parent);
            root.transform().setLocalPosition(c.rootAt);
            root.transform().setLocalEulerAngles(c.rootAngles);
            root.transform().setLocalScale(c.rootScale);
            parent.transform().setLocalPosition(c.parentAt);
            parent.transform().setLocalEulerAngles(c.parentAngles);
            parent.transform().setLocalScale(c.parentScale);
            child->transform().setLocalPosition(c.at);
            child->transform().setLocalEulerAngles(c.angles);
            child->transform().setLocalScale(c.scale);
        }
        Transform& kept = chains[0]->transform();
        Transform& walked = chains[1]->transform();
        const Transform& parent = chains[0]->parent()->transform();
        // Matrix, rotation and version are copied together while the parent is at rest; they
        // describe one frame and must belong to the same state.
        const Mat4 parentMatrix = parent.worldMatrix();
        const Quat parentTurn = parent.rotation();
        const uint64_t parentWorld = parent.worldVersion();
        const Quat turn =
            kept.setRotationUnder(parentTurn, glm::inverse(parentTurn), parentWorld, c.world);
        // Asked for after the rotation is set, because the matrix contains it.
        const Mat4 matrix = kept.worldMatrixUnder(parentMatrix, parentWorld);
        walked.setRotation(c.world);
        EXPECT_TRUE(sameBits(turn, walked.rotation()));
        EXPECT_TRUE(sameBits(matrix, walked.worldMatrix()));
        // These reads take no parent values, so they must find the pose kept above and not a
        // slightly different one.
        EXPECT_TRUE(sameBits(kept.rotation(), turn));
        EXPECT_TRUE(sameBits(kept.worldMatrix(), matrix));
        EXPECT_TRUE(sameBits(kept.localRotation(), walked.localRotation()));
        // Kept only while the chain stands: a parent moved since is seen through the chain.
        chains[0]->parent()->transform().translate({0, 1, 0});
        // Both parents move alike, so the chains should still match. The matrix kept under the old
        // version is now wrong, and the first chain may no longer return it.
        chains[1]->parent()->transform().translate({0, 1, 0});
        EXPECT_TRUE(sameBits(kept.worldMatrix(), walked.worldMatrix()));
        EXPECT_TRUE(sameBits(kept.rotation(), walked.rotation()));
    }
}

TEST_F(TransformTest, VersionsAreNeverHandedOutTwice) {
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B");
    // Both are untouched, yet differ: version numbers are unique across transforms, not counted
    // per object.
    EXPECT_NE(a.transform().version(), b.transform().version());
    // The larger of the two, so the check below holds against either object's past versions.
    const uint64_t seen = std::max(a.transform().worldVersion(), b.transform().worldVersion());
    engine.destroy(b);
    // Gives the engine a frame in which to release the destroyed object before the next one is
    // created.
    engine.frame(0.02f);
    // A new transform, even one made where a freed one was, reads as changed.
    Object& c = engine.createObject("C");
    EXPECT_GT(c.transform().worldVersion(), seen);
    a.transform().setLocalPosition({1, 0, 0});
    // Changed after C was made, so A's number is the higher one: versions are ordered in time
    // across objects.
    EXPECT_GT(a.transform().version(), c.transform().version());
}

}  // namespace
}  // namespace rc::coretest
