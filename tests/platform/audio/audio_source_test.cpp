/*
 * Tests audio sources against a silent backend that keeps voices as plain data, so a test can read
 * which clip is playing, how loud it is and whether it is held. The fixture gives the backend to
 * an audio system inside an engine and keeps pointers to both. Tests then drive a source through
 * its methods, through activation or through the system's global pause and master volume, and run
 * frames to let time pass. Checks are made on both sides, the state that the source reports and
 * the voices in the backend, because either could be left behind when the other changes. The last
 * two tests build their own engine, to cover a missing audio system and access by name through the
 * registry.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/audio/audio_components.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"

namespace rc {
namespace {

constexpr double kFrame = 0.125;  // exact in binary, so clip ends land on whole frames

// Plays a source from inside its first update, as a script does.
struct Starter : Behaviour<Starter> {
    static constexpr const char* kTypeName = "Starter";
    static void describe(TypeBuilder<Starter>&) {}
    AudioSource* target = nullptr;
    bool done = false;
    void update() override {
        // The flag is set even when there is no target, so only the first update can start the
        // source. A target assigned after that has no effect.
        if (!done && target) target->Play();
        done = true;
    }
};

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        resetProcessState();
        auto b = std::make_unique<SilentAudioBackend>();
        // The pointer has to be taken before the move below, which leaves b empty. From then on
        // the test only observes the backend and does not own it.
        backend = b.get();
        // Half a second is four frames, the number the timing tests count on.
        backend->setClipLength("click", 0.5f);
        audio = &engine.addSystem<AudioSystem>(engine, std::move(b));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    /// A source set up before its object wakes, as a scene file builds it.
    AudioSource& source(std::string name, std::string clip = "click", bool playOnAwake = true,
                        bool loop = false, Object* parent = nullptr) {
        // The object stays dormant while the fields are set, so playOnAwake and the clip already
        // have their final values when it wakes.
        Object& obj = engine.createDormant(std::move(name), parent);
        auto& s = obj.addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.playOnAwake = playOnAwake;
        s.loop = loop;
        // With a parent, waking is left to the caller, who wakes the parent once the whole tree is
        // built.
        if (!parent) engine.wake(obj);
        return s;
    }
    // Returns null unless exactly one voice exists, so a test that uses it also checks that no
    // second voice was started.
    const SilentAudioBackend::Voice* onlyVoice() const {
        if (backend->voiceCount() != 1) return nullptr;
        // Tests do not know which id a voice was given, so the low ids are tried in turn. A voice
        // with an id of 1000 or more would not be found.
        for (VoiceId id = 1; id < 1000; ++id)
            if (auto* v = backend->voice(id)) return v;
        return nullptr;
    }

    Engine engine;
    SilentAudioBackend* backend = nullptr;
    AudioSystem* audio = nullptr;
};

// Each way a source stops being active-and-enabled stops it, and each way back plays it
// again when it is set to play on enable.
TEST_F(AudioTest, PlaysOnEnableAndStopsOnDisable) {
    using Switch = std::function<void(Object & parent, Object & self, AudioSource&, bool on)>;
    struct Case {
        const char* name;
        Switch set;
    };
    // The three switches act at different levels: the component, its object and the object's
    // parent. Whichever one is used, the source must react in the same way.
    const Case cases[] = {
        {"component flag", [](Object&, Object&, AudioSource& s, bool on) { s.setEnabled(on); }},
        {"own object", [](Object&, Object& self, AudioSource&, bool on) { self.setActive(on); }},
        {"parent object", [](Object& p, Object&, AudioSource&, bool on) { p.setActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.clearScene();
        Object& parent = engine.createDormant("Parent");
        AudioSource& s = source("AudioSource", "music", true, false, &parent);
        Object& self = s.object();
        // Waking the parent also wakes the source's object, and the source starts without a frame
        // having run.
        engine.wake(parent);
        ASSERT_TRUE(s.isPlaying());
        ASSERT_NE(onlyVoice(), nullptr);
        EXPECT_EQ(onlyVoice()->clip, "music");

        c.set(parent, self, s, false);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(backend->voiceCount(), 0u);

        // Play() on a source that is not active and enabled does nothing.
        s.Play();
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(backend->voiceCount(), 0u);

        c.set(parent, self, s, true);
        EXPECT_TRUE(s.isPlaying());
        // One play from waking and one from switching back on. The Play() call made while the
        // source was off is not counted.
        EXPECT_EQ(s.playCount(), 2);
        EXPECT_EQ(backend->voiceCount(), 1u);
    }
}

TEST_F(AudioTest, WithoutPlayOnAwakeEnablingStaysSilentUntilPlay) {
    AudioSource& s = source("ClickSound", "click", false);
    Object& obj = s.object();
    // Switching off and on again makes the source go through enabling once more, which must not
    // start it when playOnAwake is false.
    obj.setActive(false);
    obj.setActive(true);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(backend->voiceCount(), 0u);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(backend->voiceCount(), 1u);
}

// A clip ends after its length in real time; the time scale does not hold audio.
TEST_F(AudioTest, NonLoopingClipEndsAfterItsLengthInRealTime) {
    struct Case {
        const char* name;
        float timeScale;
        bool loop;
        int framesUntilEnd;  // -1: never within the run
    };
    // The clip lasts 0.5 / 0.125 = 4 frames whatever the time scale. If it were scaled, slow
    // motion at 0.25 would need 16 frames and stopped time would never end it.
    const Case cases[] = {
        {"normal time", 1, false, 4},
        {"time stopped", 0, false, 4},
        {"slow motion", 0.25f, false, 4},
        {"looping", 1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.clearScene();
        engine.time().setTimeScale(c.timeScale);
        AudioSource& s = source("Click", "click", false, c.loop);
        s.Play();
        int endedAt = -1;
        // Twenty frames are 2.5 s, five times the clip's length, so a loop that wrongly ended
        // would be noticed. endedAt keeps its -1 if the source plays throughout.
        for (int f = 1; f <= 20 && endedAt < 0; ++f) {
            engine.frame(kFrame);
            if (!s.isPlaying()) endedAt = f;
        }
        EXPECT_EQ(endedAt, c.framesUntilEnd);
        if (c.framesUntilEnd > 0) {
            EXPECT_EQ(backend->voiceCount(), 0u);
        }
    }
}

// A clip started inside a frame counts from that frame, not from the one before.
TEST_F(AudioTest, ClipStartedDuringAFrameCountsFromThatFrame) {
    AudioSource& s = source("Click", "click", false);
    s.object().addComponent<Starter>().target = &s;
    frames(1);  // plays during this frame's update
    EXPECT_TRUE(s.isPlaying());
    // The frame in which Play() was called adds nothing. Three more give 0.375 s, and the fourth
    // reaches 0.5 s and ends the clip. A Play() made between frames differs in that the next frame
    // already counts.
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    frames(3);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.375f);
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, GlobalPauseHoldsPlaybackWhereItIs) {
    AudioSource& s = source("Click", "click", false);
    s.Play();
    frames(2);
    ASSERT_FLOAT_EQ(s.time(), 0.25f);

    audio->setPaused(true);
    ASSERT_NE(onlyVoice(), nullptr);
    EXPECT_TRUE(onlyVoice()->held);
    // Five seconds, ten times the length of the clip, so any leak of time through the pause would
    // end it.
    frames(40);
    EXPECT_TRUE(s.isPlaying()) << "a paused listener never lets a clip end";
    EXPECT_FLOAT_EQ(s.time(), 0.25f);

    audio->setPaused(false);
    EXPECT_FALSE(onlyVoice()->held);
    // The clip stood at 0.25 s, so two frames remain: it still plays after the first and is over
    // after the second.
    frames(1);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying()) << "the remaining quarter second played after the pause";
}

TEST_F(AudioTest, PlayWhileGloballyPausedStartsHeld) {
    audio->setPaused(true);
    AudioSource& s = source("SuccessSOUND", "click", false);
    s.Play();
    // The voice is created even though the system is paused. It waits at position 0 and needs no
    // second Play() once the pause is lifted.
    ASSERT_NE(onlyVoice(), nullptr);
    EXPECT_TRUE(onlyVoice()->held);
    frames(10);
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    audio->setPaused(false);
    EXPECT_FALSE(onlyVoice()->held);
    frames(4);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, SourcePauseKeepsPositionAndPlayRestarts) {
    AudioSource& s = source("Click", "click", false);
    s.Play();
    frames(2);
    s.Pause();
    // A paused source reports that it is not playing, yet its voice still exists. The voice is
    // what keeps the position, so checking isPlaying() alone would not tell a pause from a stop.
    EXPECT_FALSE(s.isPlaying());
    ASSERT_NE(onlyVoice(), nullptr);
    EXPECT_TRUE(onlyVoice()->held);
    frames(10);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    // Still the two frames played before the pause; the ten frames in between did not count.
    EXPECT_FLOAT_EQ(s.time(), 0.25f);
    EXPECT_FALSE(audio->paused() || onlyVoice()->held);

    // The source's own pause and the listener's are separate: lifting one keeps the other.
    s.Pause();
    audio->setPaused(true);
    audio->setPaused(false);
    EXPECT_TRUE(onlyVoice()->held);
    s.UnPause();

    s.Play();
    // UnPause() does not count as a play, so only the two Play() calls are included.
    EXPECT_EQ(s.playCount(), 2);
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    EXPECT_EQ(backend->voiceCount(), 1u) << "a restart replaces the voice";
}

TEST_F(AudioTest, VolumeMixesSourceMuteAndMaster) {
    struct Case {
        float volume;
        bool mute;
        float master;
        float expected;
    };
    // The result is volume times master, kept within 0 to 1, and mute makes it 0. The master is
    // limited before it is multiplied: 0.8 with a master of 7 gives 0.8, while limiting only the
    // product 5.6 would give 1.
    const Case cases[] = {
        {1, false, 1, 1},  {0.5f, false, 1, 0.5f}, {0.5f, false, 0.5f, 0.25f},
        {1, true, 1, 0},   {2, false, 1, 1},       {0.5f, false, -3, 0},
        {-1, false, 1, 0}, {0.8f, false, 7, 0.8f},
    };
    // A single looping source serves all the cases, so each change has to reach a voice that is
    // already playing.
    AudioSource& s = source("AudioSource", "music", false, true);
    s.Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "volume " << c.volume << " mute " << c.mute << " master " << c.master);
        s.volume = c.volume;
        s.mute = c.mute;
        audio->setMasterVolume(c.master);
        // The settings are changed on a playing source, so a frame runs to carry them to the voice
        // before it is read.
        frames(1);
        ASSERT_NE(onlyVoice(), nullptr);
        EXPECT_FLOAT_EQ(onlyVoice()->volume, c.expected);
    }
}

TEST_F(AudioTest, DestroyingTheObjectStopsItsVoice) {
    // The clip loops, so the voice cannot disappear by reaching its end. Only destroying the
    // object explains its loss.
    Object& obj = source("Crusher_New", "crush", true, true).object();
    ASSERT_EQ(backend->voiceCount(), 1u);
    engine.destroy(obj);
    frames(1);
    EXPECT_EQ(backend->voiceCount(), 0u);
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(AudioTest, SceneChangeStopsEveryVoice) {
    source("A", "music", true, true);
    source("B", "click");
    // Both sources started on waking, before any frame. Likewise none runs between clearScene()
    // and the checks below, so the voices have to stop at once.
    ASSERT_EQ(backend->voiceCount(), 2u);
    engine.clearScene();
    EXPECT_EQ(backend->voiceCount(), 0u);
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(AudioTest, ACopyTakesTheSettingsNotThePlayback) {
    AudioSource& s = source("Tick", "tick", false);
    Object& original = s.object();
    s.volume = 0.3f;
    s.Play();
    // Copied while the original is playing. With playOnAwake off the copy has no reason of its own
    // to start, so any playback or play count in it would have been copied by mistake.
    Object& copy = engine.instantiate(original);
    AudioSource* c = copy.getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->playCount(), 0);
    EXPECT_EQ(c->clip, "tick");
    EXPECT_FLOAT_EQ(c->volume, 0.3f);
    c->Stop();  // must not stop the original's voice
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(backend->voiceCount(), 1u);
}

TEST(AudioWithoutSystem, SourcesStaySilentInsteadOfFailing) {
    resetProcessState();
    Engine engine;
    Object& obj = engine.createObject("ClickSound");
    auto& s = obj.addComponent<AudioSource>();
    // With no audio system in the engine, Play() has nothing to play through and leaves the source
    // stopped. The other calls and the frame must simply pass without failing.
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    s.Pause();
    s.UnPause();
    s.Stop();
    engine.frame(0.1);
}

TEST(AudioRegistry, ExposesTheSourceByNameWithItsFieldsAndMethods) {
    Registry registry;
    registerAudioComponents(registry);
    const TypeInfo* t = registry.find("AudioSource");
    ASSERT_NE(t, nullptr);
    for (const char* f : {"clip", "volume", "loop", "playOnAwake", "mute", "playing"})
        EXPECT_NE(t->field(f), nullptr) << f;
    for (const char* m : {"Play", "Stop", "Pause", "UnPause"})
        EXPECT_NE(t->method(m), nullptr) << m;

    Engine engine;
    // The system is needed here, because without one Play() would leave the source silent and the
    // last check would fail.
    engine.addSystem<AudioSystem>(engine);
    Object& obj = engine.createObject("ClickSound");
    // The component is created from its registered type and handled only as a Component, as code
    // that knows just the name would do. The method call and the field read go through the same
    // type information.
    Component& c = obj.addComponent(*t);
    t->method("Play")->call(c, {});
    EXPECT_EQ(t->field("playing")->get(c).toString(), "true");
}

}  // namespace
}  // namespace rc
