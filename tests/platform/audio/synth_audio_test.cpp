// The synthesised clips and the backend that mixes them: lengths known before the clips
// are made, clips made in the background or on demand, and a recording of a few frames
// that says where a sound was and is the same on every run.

#include "platform/audio/synth_audio_backend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"

namespace rc {
namespace {

TEST(SoundSynth, EachClipLastsAsLongAsItsTableSaysAndTheMachinesAreHeard) {
    for (std::string_view name : knownClips()) {
        SCOPED_TRACE(std::string(name));
        const auto s = synthClip(name);
        EXPECT_EQ(static_cast<double>(s.size()), std::round(clipSeconds(name) * kSampleRate));
    }
    for (std::string_view name :
         {"engine", "hydraulic", "footstep", "thump", "bucket", "dump", "tipping"}) {
        SCOPED_TRACE(std::string(name));
        const auto s = synthClip(name);
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
    }
    // The engine is played pitched: its loop must not click at any speed, so its two ends
    // meet closely.
    const auto engine = synthClip("engine");
    EXPECT_LT(std::abs(int(engine.front()) - int(engine.back())), 1500);
    EXPECT_EQ(clipSeconds("not a sound"), clipSeconds("also not a sound"));
    EXPECT_EQ(static_cast<double>(synthClip("not a sound").size()),
              std::round(clipSeconds("not a sound") * kSampleRate));
}

TEST(ClipBank, MakesClipsBehindTheCallerOrAtOnce) {
    {
        ClipBank bank(true);
        bank.expect(knownClips());
        const auto music = bank.get("music");  // asked for: made first
        bank.waitUntilMade();
        EXPECT_TRUE(music->ready);
        EXPECT_EQ(bank.madeCount(), knownClips().size());
        EXPECT_EQ(music->samples, synthClip("music"));
        EXPECT_EQ(bank.get("music"), music) << "each clip is made once";
        const auto beep = bank.get("made up");
        bank.waitUntilMade();
        EXPECT_TRUE(beep->ready);
    }
    {
        ClipBank bank(false);
        bank.expect(knownClips());
        EXPECT_EQ(bank.madeCount(), 0u) << "without a worker nothing is made ahead";
        const auto click = bank.get("click");
        EXPECT_TRUE(click->ready) << "made before get() returns";
        EXPECT_EQ(bank.madeCount(), 1u);
    }
    {
        ClipBank bank(true);  // goes away with work still queued
        bank.expect(knownClips());
    }
}

/// The data frames of a 16-bit stereo WAV file.
std::vector<int16_t> readWav(const std::string& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF") return {};
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    rate = static_cast<int>(u32(24));
    const uint32_t data = u32(40);
    if (data + 44 != bytes.size()) return {};
    std::vector<int16_t> out(data / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(static_cast<unsigned char>(bytes[44 + 2 * i]) |
                                      (static_cast<unsigned char>(bytes[45 + 2 * i]) << 8));
    return out;
}

/// One second of an engine idling three metres to the right of the listener.
std::vector<int16_t> recordEngine(const std::string& path) {
    resetProcessState();
    Engine engine;
    auto backend = std::make_unique<SynthAudioBackend>(false);
    std::string error;
    EXPECT_TRUE(backend->record(path, error)) << error;
    SynthAudioBackend* raw = backend.get();
    auto& audio = engine.addSystem<AudioSystem>(engine, std::move(backend));
    engine.frame(1.0 / 60);
    audio.playAt("engine", {3, 0, 0}, 1, 1, true);
    for (int i = 1; i < 60; ++i) engine.frame(1.0 / 60);
    EXPECT_TRUE(raw->finishRecording(error)) << error;
    int rate = 0;
    auto samples = readWav(path, rate);
    EXPECT_EQ(rate, kSampleRate);
    return samples;
}

TEST(SynthAudio, ARecordingMixesTheGamesFramesAndIsTheSameEveryRun) {
    const std::string path = ::testing::TempDir() + "engine_right.wav";
    const auto first = recordEngine(path);
    ASSERT_NEAR(static_cast<double>(first.size()) / 2, kSampleRate, 2) << "one second of frames";
    double left = 0, right = 0;
    for (size_t i = 0; i < first.size(); i += 2) {
        left += std::abs(first[i]);
        right += std::abs(first[i + 1]);
    }
    EXPECT_GT(right, 2 * left) << "heard from the right";
    EXPECT_GT(right / (static_cast<double>(first.size()) / 2), 1000) << "and loud enough";
    int silentLead = 0;  // the first frame went by before the engine started
    while (silentLead < 2000 && first[2 * silentLead + 1] == 0) ++silentLead;
    EXPECT_NEAR(silentLead, kSampleRate / 60, 40);
    EXPECT_EQ(recordEngine(path), first);
    std::remove(path.c_str());

    SynthAudioBackend bad(false);
    std::string error;
    EXPECT_FALSE(bad.record("/no/such/folder/out.wav", error));
    EXPECT_NE(error.find("/no/such/folder/out.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace rc
