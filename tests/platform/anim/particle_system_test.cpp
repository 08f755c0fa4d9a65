/*
 * Tests particle emission by running a real engine in fixed steps and counting or measuring the
 * live particles. The fixture builds an inactive effect with its settings in place, and a test
 * then activates its object, runs frames and reads the particle list. Emission depends on three
 * things in turn: the object being active, the system playing, and the rate, burst, cap and
 * duration. Where one test runs several cases, they share one engine, so each case clears the
 * scene and builds a new effect before setting its own values.
 */
#include "platform/anim/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"

namespace rc {
namespace {

// An eighth of a second is exact in binary, so frame times add up without rounding. At the default
// rate of 8 a second, one frame yields one particle.
constexpr double kFrame = 0.125;

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() { resetProcessState(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    /// A dust effect built inactive, as level scenes hold their effects.
    ParticleSystem& dust(bool playOnAwake = true, float rate = 8, float lifetime = 1) {
        // The object is made inactive and given its settings before it wakes, so waking it does
        // not start emission. The first activation is left to the test.
        Object& obj = engine.createDormant("EmissionParticles");
        obj.setActive(false);
        auto& ps = obj.addComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        ps.emissionRate = rate;
        ps.lifetime = lifetime;
        engine.wake(obj);
        return ps;
    }

    Engine engine;
};

TEST_F(ParticleTest, EmitsWhenItsObjectBecomesActiveAndClearsWhenDeactivated) {
    ParticleSystem& ps = dust();
    Object& obj = ps.object();
    frames(4);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.particles().empty());

    obj.setActive(true);
    EXPECT_TRUE(ps.isPlaying());
    frames(4);  // 8 a second for half a second
    EXPECT_EQ(ps.particles().size(), 4u);

    obj.setActive(false);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.particles().empty());

    obj.setActive(true);
    EXPECT_TRUE(ps.isPlaying()) << "every activation plays again";
}

TEST_F(ParticleTest, PlayStopAndTimeFollowTheirRules) {
    struct Case {
        const char* name;
        bool playOnAwake;
        bool callPlay;
        bool stopAfterFirstHalfSecond;
        float timeScale;
        size_t aliveAfterOneSecond;
    };
    // Rate 8/s, lifetime 0.75 s: while emitting, 6 are alive at any time.
    const Case cases[] = {
        {"plays on activation", true, false, false, 1, 6},
        {"waits for Play", false, false, false, 1, 0},
        {"played by a script", false, true, false, 1, 6},
        {"stopped: the last ones live out", true, false, true, 1, 2},
        {"paused game: nothing emits or ages", true, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.clearScene();
        engine.time().setTimeScale(c.timeScale);
        ParticleSystem& ps = dust(c.playOnAwake, 8, 0.75f);
        ps.object().setActive(true);
        if (c.callPlay) ps.Play();
        frames(4);
        // Four particles were born at about 0.125, 0.25, 0.375 and 0.5 s. At 1 s they are 0.875,
        // 0.75, 0.625 and 0.5 s old, and with a lifetime of 0.75 s only the last two remain.
        if (c.stopAfterFirstHalfSecond) ps.Stop();
        frames(4);
        EXPECT_EQ(ps.particles().size(), c.aliveAfterOneSecond);
        for (const Particle& p : ps.particles()) EXPECT_LT(p.age, p.lifetime);
    }
}

TEST_F(ParticleTest, BurstCapAndDurationLimitEmission) {
    ParticleSystem& ps = dust(false, 100, 10);
    ps.burst = 5;
    ps.maxParticles = 12;
    ps.looping = false;
    ps.duration = 0.5f;
    ps.object().setActive(true);
    ps.Play();
    EXPECT_EQ(ps.particles().size(), 5u) << "the burst comes out at once";
    // 100 a second gives 12 more in this frame, which with the burst would make 17. The cap of 12
    // cuts that short.
    frames(1);
    EXPECT_EQ(ps.particles().size(), 12u) << "no more than maxParticles";
    // Five frames make 0.625 s, past the 0.5 s duration. The particles live 10 s, so the system is
    // still alive though it no longer plays.
    frames(4);
    EXPECT_FALSE(ps.isPlaying()) << "a non-looping system ends after its duration";
    EXPECT_TRUE(ps.isAlive());
}

TEST_F(ParticleTest, ParticlesLeaveAlongTheObjectsRotatedDirectionWithinTheCone) {
    struct Case {
        float spread;
        Vec3 objectEuler;
        Vec3 worldAxis;
    };
    // Particles leave along the object's local up axis. Turning 90 degrees about z carries (0, 1,
    // 0) to (-1, 0, 0), and 90 about x carries it to (0, 0, 1).
    const Case cases[] = {
        {0, {0, 0, 0}, {0, 1, 0}},
        {0, {0, 0, 90}, {-1, 0, 0}},
        {30, {0, 0, 0}, {0, 1, 0}},
        {30, {90, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spread " << c.spread << " euler z " << c.objectEuler.z);
        engine.clearScene();
        ParticleSystem& ps = dust(false, 0, 5);
        ps.object().transform().setPosition({3, 4, 5});
        ps.object().transform().setEulerAngles(c.objectEuler);
        ps.spread = c.spread;
        ps.startSpeed = 2;
        ps.burst = 50;
        ps.object().setActive(true);
        ps.Play();
        // An assertion, because the loops below would pass without checking anything if the list
        // were empty.
        ASSERT_EQ(ps.particles().size(), 50u);
        for (const Particle& p : ps.particles()) {
            EXPECT_EQ(p.position, Vec3(3, 4, 5));
            EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4);
            // Rounding can push the dot product of two unit vectors just past 1, where acos
            // returns NaN. The clamp prevents that.
            const float angle = glm::degrees(std::acos(
                std::clamp(glm::dot(glm::normalize(p.velocity), c.worldAxis), -1.0f, 1.0f)));
            // The angle is very sensitive near zero: a dot product only 1e-7 below 1 already reads
            // as about 0.026 degrees. The slack covers this when the spread is 0.
            EXPECT_LE(angle, c.spread + 0.05f);
        }
        frames(2);
        // Two frames at speed 2 cover 0.25 s * 2 = 0.5, so the particles fly straight on at
        // constant speed.
        for (const Particle& p : ps.particles())
            EXPECT_NEAR(glm::length(p.position - Vec3(3, 4, 5)), 0.5f, 1e-4);
    }
}

TEST_F(ParticleTest, ACopyStartsWithoutTheOriginalsParticles) {
    ParticleSystem& ps = dust(true, 8, 10);
    ps.object().setActive(true);
    frames(4);
    ASSERT_EQ(ps.particles().size(), 4u);
    // The original is active and set to play on awake, so the copy plays at once. No frame has run
    // since, so a particle found in it could only have come from the original.
    Object& copy = engine.instantiate(ps.object());
    auto* c = copy.getComponent<ParticleSystem>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isPlaying());
    EXPECT_TRUE(c->particles().empty());
    EXPECT_FLOAT_EQ(c->emissionRate, 8);
}

}  // namespace
}  // namespace rc
