/*
 * Tests tweens of an object's local scale and rotation by stepping an engine and comparing the
 * transform with values worked out by hand. The helper functions take the engine and find the
 * tween system there, so a test starts a tween with one call, runs frames and then looks at the
 * transform, the tween count and the completion counters. A tween is known by its object and
 * property, which is the rule behind replacing, cancelling and querying it. Completion can be
 * reported through a callback or a binding to a named method, and both are covered. The last two
 * tests need no fixture: one checks the easing curves alone, the other an engine without the
 * system.
 */
#include "platform/anim/tween_system.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"

namespace rc {
namespace {

// Eight frames make exactly one second, so a one-second tween is halfway after four.
constexpr double kFrame = 0.125;

// Counts completions reached through a scene-style binding.
struct Listener : Behaviour<Listener> {
    static constexpr const char* kTypeName = "TweenListener";
    // The binding finds its method by this name, so the string must match the one used in the
    // tests' Binding values.
    static void describe(TypeBuilder<Listener>& t) { t.method("Done", &Listener::Done); }
    int done = 0;
    void Done() { ++done; }
};

class TweenTest : public ::testing::Test {
protected:
    // The system is added while the members are initialised, since a reference must be bound
    // there.
    TweenTest() : tweens(engine.addSystem<TweenSystem>()) { resetProcessState(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    static void expectNear(Vec3 actual, Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3);
        EXPECT_NEAR(actual.y, expected.y, 1e-3);
        EXPECT_NEAR(actual.z, expected.z, 1e-3);
    }

    // Must stay declared above tweens: members are built in declaration order, and tweens is bound
    // by a call on this engine.
    Engine engine;
    TweenSystem& tweens;
};

TEST_F(TweenTest, ScaleMovesLinearlyInScaledTimeAndCompletesOnce) {
    Object& heap = engine.createObject("Heap");
    int completed = 0;
    tweenLocalScale(engine, heap, {3, 5, 1}, 1, {.onComplete = [&] { ++completed; }});
    frames(4);
    // Halfway from (1, 1, 1) to (3, 5, 1).
    expectNear(heap.transform().localScale(), {2, 3, 1});
    engine.time().setTimeScale(0);  // paused: the tween holds
    frames(20);
    expectNear(heap.transform().localScale(), {2, 3, 1});
    EXPECT_TRUE(tweens.isTweening(heap, TweenProperty::LocalScale));
    engine.time().setTimeScale(1);
    frames(4);
    // Compared exactly, unlike the halfway values: the end must be the target itself and not a sum
    // of steps that comes close.
    EXPECT_EQ(heap.transform().localScale(), Vec3(3, 5, 1)) << "the last step lands exactly";
    EXPECT_EQ(completed, 1);
    frames(4);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.tweenCount(), 0u);
}

// The bucket is tweened again on every contact: the newest tween on (object, property)
// wins and starts from where the object is; a tween of another property keeps running.
TEST_F(TweenTest, ANewTweenReplacesTheOneOnTheSameTargetAndProperty) {
    Object& bucket = engine.createObject("Bucket");
    Object& other = engine.createObject("Other");
    int firstDone = 0, secondDone = 0, rotationDone = 0, otherDone = 0;
    tweenLocalScale(engine, bucket, {2, 2, 2}, 1, {.onComplete = [&] { ++firstDone; }});
    tweenLocalRotation(engine, bucket, {0, 0, 90}, 1, {.onComplete = [&] { ++rotationDone; }});
    tweenLocalScale(engine, other, {2, 2, 2}, 1, {.onComplete = [&] { ++otherDone; }});
    frames(4);
    expectNear(bucket.transform().localScale(), {1.5f, 1.5f, 1.5f});

    // Starts from the current 1.5 and not from the original 1 or the old target 2. Two of its four
    // frames later the scale is 1.5 + (0.5 - 1.5) / 2 = 1.
    tweenLocalScale(engine, bucket, {0.5f, 0.5f, 0.5f}, 0.5f,
                    {.onComplete = [&] { ++secondDone; }});
    // Bucket scale, bucket rotation and the other object's scale. The replaced tween is no longer
    // counted.
    EXPECT_EQ(tweens.tweenCount(), 3u);
    frames(2);
    expectNear(bucket.transform().localScale(), {1, 1, 1});
    frames(2);
    EXPECT_EQ(bucket.transform().localScale(), Vec3(0.5f, 0.5f, 0.5f));
    expectNear(bucket.transform().localEulerAngles(), {0, 0, 90});
    expectNear(other.transform().localScale(), {2, 2, 2});
    // Runs well past the end of each tween, so a late completion of the replaced one or a repeated
    // one would show in the counters.
    frames(8);
    EXPECT_EQ(firstDone, 0) << "a replaced tween never completes";
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(rotationDone, 1);
    EXPECT_EQ(otherDone, 1);
}

TEST_F(TweenTest, RotationTurnsEachAngleTheShortWay) {
    struct Case {
        Vec3 start;
        Vec3 target;
        Vec3 halfway;  // as read back
        Vec3 end;      // as read back
    };
    // From 350 to 10 the short way is +20, which passes 0 at the middle. From 10 to -30 it is -40,
    // so halfway is -10, read back as 350, and the end reads as 330. From 20 to 380 is a full
    // turn, so nothing moves.
    const Case cases[] = {
        {{0, 0, 350}, {0, 0, 10}, {0, 0, 0}, {0, 0, 10}},
        {{0, 10, 0}, {0, -30, 0}, {0, 350, 0}, {0, 330, 0}},
        {{0, 0, 0}, {7.999995f, -1, -60}, {4, 359.5f, 330}, {7.999995f, 359, 300}},
        {{0, 0, 20}, {0, 0, 380}, {0, 0, 20}, {0, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target z " << c.target.z << " y " << c.target.y);
        engine.clearScene();
        Object& obj = engine.createObject("Bucket");
        obj.transform().setLocalEulerAngles(c.start);
        tweenLocalRotation(engine, obj, c.target, 0.5f);
        frames(2);
        Vec3 half = obj.transform().localEulerAngles();
        // An angle just below 360 is the same direction as 0 but far from it as a number, so it is
        // folded to 0 before the comparison.
        for (int i = 0; i < 3; ++i) half[i] = half[i] > 359.999f ? 0 : half[i];
        expectNear(half, c.halfway);
        frames(2);
        expectNear(obj.transform().localEulerAngles(), c.end);
    }
}

TEST_F(TweenTest, ADestroyedTargetDropsItsTweenWithoutCompleting) {
    Object& rock = engine.createObject("Rock");
    // The listener sits on its own object, so it outlives the rock. A count of zero then means
    // that the call was not made, not that its receiver was gone.
    Listener& listener = engine.createObject("Listener").addComponent<Listener>();
    Binding call{listener.ref(), "Done", {}};
    tweenLocalScale(engine, rock, {0, 0, 0}, 1, {.onCompleteCall = call});
    frames(2);
    engine.destroy(rock);
    // The tween had six of its eight frames left, so ten go past the moment when it would have
    // completed.
    frames(10);
    EXPECT_EQ(tweens.tweenCount(), 0u);
    EXPECT_EQ(listener.done, 0);
}

TEST_F(TweenTest, AnInactiveTargetHoldsItsTweenUntilActiveAgain) {
    Object& patch = engine.createObject("Patch");
    tweenLocalScale(engine, patch, {2, 1, 1}, 1);
    frames(2);
    patch.setActive(false);
    // Longer than the rest of the tween. The scale stays at a quarter of the way, and the time
    // spent inactive is not made up later: two more frames bring it to 1.5, half of the way.
    frames(10);
    expectNear(patch.transform().localScale(), {1.25f, 1, 1});
    patch.setActive(true);
    frames(2);
    expectNear(patch.transform().localScale(), {1.5f, 1, 1});
}

TEST_F(TweenTest, CompletionsRunAfterThePassAndMayChainTweens) {
    Object& fill = engine.createObject("Fill");
    Listener& listener = fill.addComponent<Listener>();
    tweenLocalScale(engine, fill, {2, 2, 2}, 0.25f,
                    {.onComplete =
                         [&] {
                             EXPECT_EQ(fill.transform().localScale(), Vec3(2, 2, 2));
                             // The new tween has the same object and property as the one just
                             // completed, so clearing away the finished one must not take this one
                             // with it.
                             tweenLocalScale(engine, fill, {4, 4, 4}, 0.25f);
                         },
                     .onCompleteCall = Binding{listener.ref(), "Done", {}}});
    frames(2);
    // The callback and the binding are both set on this tween, and both run. The chained tween
    // carries no binding.
    EXPECT_EQ(listener.done, 1);
    EXPECT_TRUE(tweens.isTweening(fill, TweenProperty::LocalScale));
    // The chained tween gets its full 0.25 s, counted from after the completion.
    frames(2);
    EXPECT_EQ(fill.transform().localScale(), Vec3(4, 4, 4));
}

TEST_F(TweenTest, ZeroOrBadDurationsLandAtTheNextUpdate) {
    // NaN compares false with everything, so a check such as seconds <= 0 would not catch it. It
    // has to be covered as a case of its own.
    for (float seconds : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(seconds);
        engine.clearScene();
        Object& obj = engine.createObject("Obj");
        tweenLocalScale(engine, obj, {3, 3, 3}, seconds);
        // Starting the tween does not touch the transform, even with no duration. The value
        // changes in the next frame.
        EXPECT_EQ(obj.transform().localScale(), Vec3(1, 1, 1));
        frames(1);
        EXPECT_EQ(obj.transform().localScale(), Vec3(3, 3, 3));
    }
}

TEST_F(TweenTest, SceneChangeAndCancelDropTweens) {
    Object& a = engine.createObject("A");
    tweenLocalScale(engine, a, {3, 3, 3}, 1);
    tweenLocalRotation(engine, a, {0, 90, 0}, 1);
    EXPECT_TRUE(tweens.cancel(a, TweenProperty::LocalRotation));
    // The first cancel removed the tween, so the second finds nothing and returns false. The scale
    // tween on the same object is not affected.
    EXPECT_FALSE(tweens.cancel(a, TweenProperty::LocalRotation));
    EXPECT_TRUE(tweens.isTweening(a, TweenProperty::LocalScale));
    engine.clearScene();
    // No frame runs between clearing the scene and this check, so the tweens must go at once and
    // not at the next update.
    EXPECT_EQ(tweens.tweenCount(), 0u);
}

TEST(TweenEase, EndsAreFixedAndTheMiddleFollowsTheCurve) {
    struct Case {
        Ease ease;
        float quarter;
        float half;
    };
    // InOutSine at a quarter is (1 - cos 45°) / 2 = 0.1464466. OutQuad is 1 - (1 - t)², which
    // gives 1 - 0.5625 = 0.4375 and then 0.75.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InOutSine, 0.1464466f, 0.5f},
        {Ease::OutQuad, 0.4375f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(applyEase(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(applyEase(c.ease, 1), 1);
        EXPECT_NEAR(applyEase(c.ease, 0.25f), c.quarter, 1e-5);
        EXPECT_NEAR(applyEase(c.ease, 0.5f), c.half, 1e-5);
        EXPECT_FLOAT_EQ(applyEase(c.ease, 7), 1) << "clamped";
    }
}

TEST(TweenWithoutSystem, HelpersDoNothing) {
    resetProcessState();
    Engine engine;
    Object& obj = engine.createObject("Obj");
    // Without the system the helpers return 0 and leave the object alone, so game code can call
    // them in an engine that has no tweens.
    EXPECT_EQ(tweenLocalScale(engine, obj, {2, 2, 2}, 1), 0u);
    EXPECT_EQ(tweenLocalRotation(engine, obj, {0, 90, 0}, 1), 0u);
    engine.frame(1);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1, 1, 1));
}

}  // namespace
}  // namespace rc
