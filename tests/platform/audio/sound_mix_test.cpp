// The mixing rules on their own: distance and side against the listener's pose, the
// engine's revs, pitch and volume from speed and throttle, and a knock's volume from its
// impulse.

#include "platform/audio/sound_mix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rc {
namespace {

TEST(SpatialMix, DistanceSoftensAndTheSideSetsThePan) {
    const Listener atOrigin;  // looking along +z, +x to its right
    struct Case {
        const char* name;
        Vec3 source;
        float gain;
        float pan;
    };
    const float farRight = kMaxPan;
    // Gain is 1 up to the near distance, then near distance over distance. Over the last fifth
    // before the far distance it is also multiplied by a fade from 1 to 0, which is a half at 0.9
    // of the way. Pan is kMaxPan times the sideways share of the direction: (3, 0, -3) lies 45
    // degrees off, so its share is the square root of a half.
    const Case cases[] = {
        {"right ahead, close", {0, 0, 3}, 1, 0},
        {"at the listener", {0, 0, 0}, 1, 0},
        {"to the right, close", {5, 0, 0}, 1, farRight},
        {"to the left, close", {-5, 0, 0}, 1, -farRight},
        {"behind and to the right", {3, 0, -3}, 1, farRight * std::sqrt(0.5f)},
        {"above: centred", {0, 6, 0}, 1, 0},
        {"twice the near distance ahead", {0, 0, 2 * kNearDistance}, 0.5f, 0},
        {"at the start of the fade",
         {0, 0, 0.8f * kFarDistance},
         kNearDistance / (0.8f * kFarDistance),
         0},
        {"halfway through the fade",
         {0, 0, 0.9f * kFarDistance},
         0.5f * kNearDistance / (0.9f * kFarDistance),
         0},
        {"beyond the far distance", {0, 0, kFarDistance + 1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpatialMix m = spatialMix(atOrigin, c.source);
        EXPECT_NEAR(m.gain, c.gain, 1e-4f);
        EXPECT_NEAR(m.pan, c.pan, 1e-4f);
    }
    // Past the near distance every metre further is quieter, never louder.
    float last = 2;
    // Starting from 2, above any expected gain, lets the first distance pass; after that a gain
    // may stay equal but not rise.
    for (float d = kNearDistance; d <= kFarDistance; d += 3) {
        const float g = spatialMix(atOrigin, {0, 0, d}).gain;
        EXPECT_LE(g, last) << d;
        last = g;
    }
    // Comparisons with NaN are false, so a plain "too far" test would not catch this position.
    EXPECT_EQ(spatialMix(atOrigin, {NAN, 0, 0}).gain, 0) << "a broken position is not heard";
}

TEST(SpatialMix, TheListenersTurnAndPlaceCount) {
    // A listener at (10, 0, 0) looking along +x: +z is now to its left.
    const Listener turned = listenerLooking({10, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // The sources are five metres to either side of the listener, so these pans fail if the offset
    // is taken from the origin or the turn is ignored.
    EXPECT_NEAR(spatialMix(turned, {10, 0, 5}).pan, -kMaxPan, 1e-4f);
    EXPECT_NEAR(spatialMix(turned, {10, 0, -5}).pan, kMaxPan, 1e-4f);
    EXPECT_NEAR(spatialMix(turned, {15, 0, 0}).pan, 0, 1e-4f) << "straight ahead";
    EXPECT_NEAR(spatialMix(turned, {10 + 2 * kNearDistance, 0, 0}).gain, 0.5f, 1e-4f);
    // A chase camera above and behind, looking down at the vehicle: the vehicle's right is
    // still the listener's right.
    const Listener chase = listenerLooking({0, 7, -11}, glm::normalize(Vec3(0, -7, 11)), {0, 1, 0});
    // The source is about 13.4 metres away, mostly ahead and below, and 3 / 13.4 gives a sideways
    // share of only about 0.22, hence the low bound.
    EXPECT_GT(spatialMix(chase, {3, 0, 0}).pan, 0.1f);
    EXPECT_LT(spatialMix(chase, {-3, 0, 0}).pan, -0.1f);
    // The vehicle is about 13 metres from the camera, so near distance over distance passes 0.55
    // only while kNearDistance is above roughly 7.2. Keep this in mind when tuning it.
    EXPECT_GT(spatialMix(chase, {0, 0, 0}).gain, 0.55f)
        << "the chase camera hears its vehicle well";
    // Looking straight down still has a right.
    const Listener down = listenerLooking({0, 20, 0}, {0, -1, 0}, {0, 1, 0});
    // The view direction is parallel to the up vector here, so their cross product is zero and
    // normalising it would give NaN.
    EXPECT_TRUE(std::isfinite(spatialMix(down, {5, 0, 0}).pan));
}

TEST(PanGains, CentreIsFullBothSidesAndAFullPanSilencesTheFarEar) {
    struct Case {
        float pan, left, right;
    };
    // The near ear stays at full gain while the far one follows the cosine of a quarter turn times
    // the pan: at 0.5 that is cos(45 degrees), about 0.71. A pan of 7 is treated as 1.
    const Case cases[] = {
        {0, 1, 1}, {1, 0, 1}, {-1, 1, 0}, {0.5f, std::cos(0.25f * 3.14159265f), 1}, {7, 0, 1},
    };
    for (const Case& c : cases) {
        const StereoGains g = panGains(c.pan);
        EXPECT_NEAR(g.left, c.left, 1e-5f) << c.pan;
        EXPECT_NEAR(g.right, c.right, 1e-5f) << c.pan;
    }
    // NaN slips through ordinary clamping, so it needs its own rule: it counts as centred.
    const StereoGains nan = panGains(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan.left, 1);
    EXPECT_EQ(nan.right, 1);
}

TEST(EngineMix, IdlesParkedAndRevsWithSpeedAndThrottle) {
    struct Case {
        const char* name;
        float speed, throttle, revs;
    };
    // Full speed alone gives 0.8 and full throttle alone 0.3; together they stop at 1 rather than
    // 1.1. Going backwards is measured against the reverse top speed, so -5 of 10 gives the same
    // 0.4 as 20 of 40.
    const Case cases[] = {
        {"parked", 0, 0, 0},
        {"parked, throttle down", 0, 1, 0.3f},
        {"half speed, coasting", 20, 0, 0.4f},
        {"flat out", 40, 1, 1},
        {"reversing at the reverse top speed", -10, -1, 1},
        {"reversing at half the reverse top speed", -5, 0, 0.4f},
        {"faster than the top speed", 80, 0, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(engineRevs(c.speed, 40, 10, c.throttle), c.revs, 1e-5f);
    }
    EXPECT_EQ(engineRevs(NAN, 40, 10, NAN), 0);
    // With both top speeds zero, the share of top speed would be a division by zero.
    EXPECT_EQ(engineRevs(10, 0, 0, 0), 0) << "a vehicle without a top speed idles";

    // Pitch and volume rise with the revs; idle is the kind's own pitch.
    const float base = engineBasePitch("truck");
    EXPECT_FLOAT_EQ(enginePitch(0, base), base);
    EXPECT_FLOAT_EQ(enginePitch(1, base), 2.1f * base);
    float lastPitch = 0, lastVolume = 0;
    // Adding 0.1f repeatedly gathers rounding error, so the bound sits slightly above 1 to keep
    // the last step. Because the comparisons start from 0, idle pitch and volume must also be
    // above zero.
    for (float r = 0; r <= 1.0001f; r += 0.1f) {
        EXPECT_GT(enginePitch(r, base), lastPitch);
        EXPECT_GT(engineVolume(r), lastVolume);
        lastPitch = enginePitch(r, base);
        lastVolume = engineVolume(r);
    }
    EXPECT_LT(engineVolume(0), engineVolume(1));
    EXPECT_LT(engineBasePitch("crusher"), engineBasePitch("forklift"));
    EXPECT_EQ(engineBasePitch("no such kind"), 1);
}

TEST(EngineMix, SmoothingDoesNotDependOnTheFrameRate) {
    float fine = 0;
    // A step leaves exp(-dt / lag) of the gap to the target, and a hundred such factors for 1 ms
    // multiply to the one for 100 ms. Both ways reach about 0.283; a plain dt / lag step would
    // give 0.333 in the single long one.
    for (int i = 0; i < 100; ++i) fine = approach(fine, 1, 0.001f, 0.3f);
    const float coarse = approach(0, 1, 0.1f, 0.3f);
    EXPECT_NEAR(fine, coarse, 1e-4f);
    EXPECT_NEAR(coarse, 1 - std::exp(-0.1f / 0.3f), 1e-5f);
    EXPECT_EQ(approach(0.4f, 1, 0, 0.3f), 0.4f) << "no time, no change";
    EXPECT_EQ(approach(0.4f, 1, 0.01f, 0), 1) << "no lag jumps to the target";
}

TEST(ThumpMix, VolumeGrowsWithTheImpulseAboveBothThresholds) {
    struct Case {
        const char* name;
        float impulse, speed, volume;
    };
    // Impulse and speed must both reach their thresholds, and values exactly on them count. The
    // softest knock therefore comes in at 0.15 instead of growing from nothing, and the volume
    // stays at 1 beyond kThumpLoudest.
    const Case cases[] = {
        {"resting contact: too slow", 5000, 0.2f, 0},
        {"a pebble: too soft", 10, 3, 0},
        {"the softest knock", kThumpImpulse, kThumpSpeed, 0.15f},
        {"the loudest knock", kThumpLoudest, 5, 1},
        {"louder than the loudest", 10 * kThumpLoudest, 5, 1},
        {"a broken report", NAN, NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(thumpVolume(c.impulse, c.speed), c.volume, 1e-5f);
    }
    float last = 0;
    // The impulse grows by half at a time, which covers its wide range in few steps. The
    // comparison is strict, so the volume may not level off before the loudest knock.
    for (float j = kThumpImpulse; j <= kThumpLoudest; j *= 1.5f) {
        EXPECT_GT(thumpVolume(j, 2), last) << j;
        last = thumpVolume(j, 2);
    }
    EXPECT_GT(thumpPitch(kThumpImpulse), thumpPitch(kThumpLoudest)) << "heavy blows sound deeper";
}

}  // namespace
}  // namespace rc
