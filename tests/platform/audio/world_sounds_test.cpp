// The world's sounds through the engine, with the silent backend recording what played:
// positional world voices held by pause and by stopped time, a machine's engine,
// hydraulics, loads, pouring and tipping, the walker's steps, and knocks of bodies that
// fall on Bullet.

#include "platform/audio/world_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/vehicle_sound.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/driving_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/walker_controller.h"

namespace rc {
namespace {

constexpr double kFrame = 0.02;  // one physics step a frame

class WorldSoundsTest : public ::testing::Test {
protected:
    explicit WorldSoundsTest(bool bullet = false, bool worldSounds = true) {
        resetProcessState();
        auto& world = engine.addSystem<PhysicsWorld>();
        if (bullet) useBulletPhysics(world);
        auto b = std::make_unique<SilentAudioBackend>();
        backend = b.get();
        backend->keepStarts(true);
        backend->setClipLength("click", 0.5f);
        audio = &engine.addSystem<AudioSystem>(engine, std::move(b));
        if (worldSounds) sounds = &engine.addSystem<WorldSounds>(engine);
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) engine.frame(kFrame);
    }
    const SilentAudioBackend::Voice* voice(VoiceId id) const { return backend->voice(id); }

    /// A truck with a tool arm, a load, a pour and a tipping bed, built as a scene would.
    struct Machine {
        Object* root;
        DrivingController* drive;
        VehicleSound* sound;
        Object *arm, *load, *pour, *bed;
    };
    Machine machine(bool driven, Vec3 at = {0, 0, 0}) {
        Machine m;
        m.root = &engine.createDormant("Truck");
        m.root->transform().setPosition(at);
        m.drive = &m.root->addComponent<DrivingController>();
        m.drive->kind = "truck";
        m.drive->setEnabled(driven);
        m.arm = &engine.createDormant("Arm", m.root);
        m.load = &engine.createDormant("Load", m.arm);
        m.load->setActive(false);
        m.pour = &engine.createDormant("Pour", m.root);
        m.pour->setActive(false);
        m.bed = &engine.createDormant("Bed", m.root);
        m.sound = &m.root->addComponent<VehicleSound>();
        m.sound->tools = {m.arm->ref()};
        m.sound->loads = {m.load->ref()};
        m.sound->pours = {m.pour->ref()};
        m.sound->tipPart = m.bed->ref();
        engine.wake(*m.root);
        return m;
    }

    Engine engine;
    SilentAudioBackend* backend = nullptr;
    AudioSystem* audio = nullptr;
    WorldSounds* sounds = nullptr;
};

TEST_F(WorldSoundsTest, WorldVoicesAreHeardFromWhereTheyAre) {
    const VoiceId ahead = audio->playAt("engine", {0, 0, 2 * kNearDistance}, 1, 1, true);
    const VoiceId right = audio->playAt("engine", {5, 0, 0}, 0.5f, 1, true);
    EXPECT_NEAR(voice(ahead)->volume, 0.5f, 1e-4f);
    EXPECT_NEAR(voice(ahead)->pan, 0, 1e-4f);
    EXPECT_NEAR(voice(right)->volume, 0.5f, 1e-4f);
    EXPECT_NEAR(voice(right)->pan, kMaxPan, 1e-4f);

    // The listener walks up to the first and turns to face +x: the second is now ahead.
    audio->setListener(listenerLooking({0, 0, 2 * kNearDistance - 1}, {1, 0, 0}, {0, 1, 0}));
    seconds(kFrame);
    EXPECT_NEAR(voice(ahead)->volume, 1, 1e-4f);
    EXPECT_LT(voice(right)->volume, 0.5f);
    // Facing +x, the listener's right is -z: the second voice is now ahead and to the right.
    EXPECT_NEAR(voice(right)->pan, kMaxPan * 15 / std::sqrt(250.0f), 1e-4f);

    audio->setWorldVoice(ahead, {0, 0, 1000}, 1, 1.5f);
    EXPECT_EQ(voice(ahead)->volume, 0) << "out of earshot";
    EXPECT_FLOAT_EQ(voice(ahead)->pitch, 1.5f);
    audio->setMasterVolume(0.5f);
    seconds(kFrame);
    EXPECT_LT(voice(right)->volume, 0.25f) << "the master volume is mixed in";

    // A spatial source is heard from its object; a flat one is not.
    Object& near = engine.createDormant("Crusher");
    near.transform().setPosition({0, 0, 2 * kNearDistance - 1 + 4 * kNearDistance});
    auto& crush = near.addComponent<AudioSource>();
    crush.clip = "crush";
    crush.spatial = true;
    Object& flat = engine.createDormant("Music");
    flat.transform().setPosition({0, 0, 1000});
    auto& music = flat.addComponent<AudioSource>();
    music.clip = "music";
    engine.wake(near);
    engine.wake(flat);
    EXPECT_NEAR(backend->voicesOf("crush").at(0)->volume, 0.5f * 0.25f, 1e-5f);
    EXPECT_NEAR(backend->voicesOf("music").at(0)->volume, 0.5f, 1e-5f);
}

TEST_F(WorldSoundsTest, PauseAndStoppedTimeHoldWorldVoicesWhereTheyAre) {
    const VoiceId world = audio->playAt("click", {0, 0, 0}, 1, 1, true);
    Object& o = engine.createDormant("Music");
    auto& src = o.addComponent<AudioSource>();
    src.clip = "music";
    src.loop = true;
    engine.wake(o);
    seconds(0.2);
    const float before = audio->position(world);
    EXPECT_NEAR(before, 0.2f, 1e-3f);

    audio->setPaused(true);  // the pause dialog
    seconds(0.3);
    EXPECT_TRUE(voice(world)->held);
    EXPECT_TRUE(backend->voicesOf("music").at(0)->held);
    EXPECT_FLOAT_EQ(audio->position(world), before);
    audio->setPaused(false);
    seconds(0.1);
    EXPECT_FALSE(voice(world)->held);
    EXPECT_NEAR(audio->position(world), before + 0.1f, 1e-3f) << "goes on where it was";

    engine.time().setTimeScale(0);  // a dialog that stops time but not the music
    seconds(0.3);
    EXPECT_TRUE(voice(world)->held) << "the world's sounds stand still with it";
    EXPECT_FALSE(backend->voicesOf("music").at(0)->held) << "the music plays on";
    // The stop is seen at the next frame, so that frame still counts.
    EXPECT_NEAR(audio->position(world), before + 0.1f, kFrame + 1e-3f);
    engine.time().setTimeScale(1);
    seconds(kFrame);
    EXPECT_FALSE(voice(world)->held);

    // A one-shot at twice the pitch is over in half its length.
    const VoiceId fast = audio->playAt("click", {0, 0, 0}, 1, 2);
    seconds(0.24);
    EXPECT_TRUE(audio->isLive(fast));
    seconds(0.04);
    EXPECT_FALSE(audio->isLive(fast));
    EXPECT_EQ(voice(fast), nullptr);
}

TEST_F(WorldSoundsTest, ADrivenVehicleRunsItsEngineAndLeavingItStopsIt) {
    Machine parked = machine(false, {40, 0, 0});
    Machine truck = machine(true);
    seconds(0.5);
    EXPECT_EQ(parked.sound->engineVoice(), 0u) << "nobody drives it";
    const auto* idle = voice(truck.sound->engineVoice());
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->clip, "engine");
    EXPECT_TRUE(idle->loop);
    const float idlePitch = idle->pitch, idleVolume = idle->volume;
    EXPECT_NEAR(idlePitch, engineBasePitch("truck"), 1e-3f) << "idles while it stands";

    truck.drive->throttleInput = 1;
    seconds(3);
    const auto* working = voice(truck.sound->engineVoice());
    ASSERT_NE(working, nullptr);
    EXPECT_GT(truck.drive->speed, 10);
    EXPECT_GT(working->pitch, idlePitch * 1.3f) << "pitched up with speed and throttle";
    EXPECT_GT(working->volume, idleVolume);

    // The driver gets out: the engine dies away.
    const VoiceId engineVoice = truck.sound->engineVoice();
    truck.drive->throttleInput = 0;
    truck.drive->setEnabled(false);
    seconds(1.5);
    EXPECT_EQ(truck.sound->engineVoice(), 0u);
    EXPECT_EQ(voice(engineVoice), nullptr);
    // Deactivating a vehicle silences it at once.
    truck.drive->setEnabled(true);
    seconds(0.5);
    ASSERT_NE(truck.sound->engineVoice(), 0u);
    truck.root->setActive(false);
    EXPECT_TRUE(backend->voicesOf("engine").empty());
}

TEST_F(WorldSoundsTest, ToolsLoadsPoursAndTippingPlayAtTheirEvents) {
    Machine m = machine(false);
    seconds(1);
    EXPECT_EQ(backend->starts().size(), 0u) << "a machine at rest makes no sound";

    // Working the arm: hydraulics, and the engine runs for them though nobody drives.
    for (int i = 0; i < 20; ++i) {
        m.arm->transform().rotate({1, 0, 0});
        seconds(kFrame);
    }
    ASSERT_NE(m.sound->hydraulicVoice(), 0u);
    EXPECT_EQ(voice(m.sound->hydraulicVoice())->clip, "hydraulic");
    EXPECT_NE(m.sound->engineVoice(), 0u);
    seconds(1.5);
    EXPECT_EQ(m.sound->hydraulicVoice(), 0u) << "the arm stopped";
    EXPECT_NE(m.sound->engineVoice(), 0u) << "the engine idles on a while";
    seconds(VehicleSound::kWorkKeepsEngine);
    EXPECT_EQ(m.sound->engineVoice(), 0u);

    // Loads taken up and let go.
    m.load->setActive(true);
    seconds(kFrame);
    m.load->setActive(false);
    seconds(kFrame);
    EXPECT_EQ(backend->startCount("bucket"), 1u);
    EXPECT_EQ(backend->startCount("dump"), 1u);

    // Pouring while the pour shows.
    m.pour->setActive(true);
    seconds(0.2);
    ASSERT_NE(m.sound->pourVoice(), 0u);
    EXPECT_EQ(voice(m.sound->pourVoice())->clip, "pouring");
    m.pour->setActive(false);
    seconds(1.5);
    EXPECT_EQ(m.sound->pourVoice(), 0u);

    // Tipping past the angle, once per tip.
    struct Step {
        float angle;
        size_t tips;
    };
    for (const Step s :
         {Step{10, 0}, Step{25, 1}, Step{40, 1}, Step{19, 1}, Step{5, 1}, Step{30, 2}}) {
        m.bed->transform().setLocalEulerAngles({0, 0, s.angle});
        seconds(kFrame);
        EXPECT_EQ(backend->startCount("tipping"), s.tips) << s.angle;
    }
}

TEST_F(WorldSoundsTest, TheWalkerStepsInTimeWithTheGroundItCovers) {
    Object& walker = engine.createObject("ThirdPerson");
    walker.setTag("Player");
    auto& w = walker.addComponent<WalkerController>();
    seconds(0.5);
    EXPECT_EQ(backend->startCount("footstep"), 0u) << "standing still";

    w.forwardInput = 1;  // 3 m/s
    seconds(2);
    const float walked = walker.transform().position().z;
    EXPECT_NEAR(walked, 6, 0.1f);
    // The first step comes early, then one per stride.
    const size_t steps = backend->startCount("footstep");
    EXPECT_EQ(steps,
              static_cast<size_t>((walked + 0.6f * WorldSounds::kStride) / WorldSounds::kStride));
    const auto& last = backend->starts().back();
    EXPECT_EQ(last.clip, "footstep");
    EXPECT_GT(last.volume, 0.1f);

    w.forwardInput = 0;
    walker.transform().setPosition({100, 0, 100});  // placed on a level's marker
    seconds(1);
    EXPECT_EQ(backend->startCount("footstep"), steps);
    w.setEnabled(false);  // boarded a vehicle
    walker.transform().setPosition({100, 0, 110});
    seconds(1);
    EXPECT_EQ(backend->startCount("footstep"), steps);
}

class SilentWorld : public WorldSoundsTest {
protected:
    SilentWorld() : WorldSoundsTest(false, false) {}
};

TEST_F(SilentWorld, WithoutWorldSoundsMachinesAndWalkersMakeNoSound) {
    Machine m = machine(true);
    Object& walker = engine.createObject("ThirdPerson");
    walker.setTag("Player");
    walker.addComponent<WalkerController>().forwardInput = 1;
    m.drive->throttleInput = 1;
    seconds(1);
    m.arm->transform().rotate({10, 0, 0});
    seconds(1);
    EXPECT_EQ(backend->starts().size(), 0u);
    EXPECT_EQ(audio->voiceCount(), 0u);
}

class KnockTest : public WorldSoundsTest {
protected:
    KnockTest() : WorldSoundsTest(true, true) {
        Object& g = engine.createObject("Ground");
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<BoxCollider>().setSize({200, 1, 200});
    }
    Object& rock(Vec3 at, float mass) {
        Object& o = engine.createObject("Rock");
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize({1, 1, 1});
        o.addComponent<Rigidbody>().mass = mass;
        return o;
    }
};

TEST_F(KnockTest, AFallingBodyKnocksAsLoudAsItHitsAndARestingOneIsQuiet) {
    rock({0, 0.5f, 0}, 60);  // resting on the ground from the start
    seconds(1);
    EXPECT_EQ(backend->startCount("thump"), 0u) << "a resting body makes no knock";

    rock({5, 3.5f, 0}, 60);     // a loose rock dropped 3 m
    rock({-5, 3.5f, 0}, 2000);  // a heavy block dropped as far
    seconds(1.5);
    std::vector<float> volumes;
    for (const auto& s : backend->starts())
        if (s.clip == "thump") volumes.push_back(s.volume);
    ASSERT_GE(volumes.size(), 2u);
    EXPECT_LE(volumes.size(), 6u) << "a landing is a knock or a few bounces, not a rattle";
    // 60 kg at 7.7 m/s is about 460 N·s; 2 t at the same speed about 15,000 N·s.
    EXPECT_TRUE(std::any_of(volumes.begin(), volumes.end(), [](float v) {
        return v > 0.3f && v < 0.6f;
    })) << "the loose rock";
    EXPECT_GT(*std::max_element(volumes.begin(), volumes.end()), 0.8f) << "the heavy block";
    const size_t after = volumes.size();
    seconds(2);
    EXPECT_EQ(backend->startCount("thump"), after) << "once they rest they are quiet";
}

}  // namespace
}  // namespace rc
