// Our own mixer, fed small made-up clips: resampling by pitch, panning, holding, gliding
// changes, clips that are still being made, and the voice limit.

#include "platform/audio/soft_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace rc {
namespace {

/// A clip of `n` samples all at `value`.
std::shared_ptr<ClipData> flat(size_t n, int16_t value = 10000, bool ready = true) {
    auto c = std::make_shared<ClipData>();
    c->samples.assign(n, value);
    c->ready = ready;
    return c;
}

/// A clip counting up 0, 100, 200 ... so positions can be read from the output.
std::shared_ptr<ClipData> ramp(size_t n) {
    auto c = std::make_shared<ClipData>();
    // A sample must fit in 16 bits, so the clip can hold at most 328 samples: the last one is then
    // 32700, and the next would be past 32767.
    for (size_t i = 0; i < n; ++i) c->samples.push_back(static_cast<int16_t>(i * 100));
    c->ready = true;
    return c;
}

/// Mixes blocks of `block` frames until no voice is left (at most `limit` frames); the
/// frames mixed while any voice lived.
int framesUntilSilent(SoftMixer& m, int block = 64, int limit = 100000) {
    // Output is interleaved stereo: frame i has its left sample at 2 * i and its right at 2 * i +
    // 1.
    std::vector<int16_t> out(static_cast<size_t>(block) * 2);
    int frames = 0;
    // The limit ends the wait for a looping voice. Frames are counted in whole blocks, so a clip
    // ending inside a block is rounded up to that block's end.
    while (m.voiceCount() > 0 && frames < limit) {
        std::fill(out.begin(), out.end(), 0);
        m.mix(out.data(), block);
        frames += block;
    }
    return frames;
}

std::vector<int16_t> mixed(SoftMixer& m, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
    m.mix(out.data(), frames);
    return out;
}

TEST(SoftMixer, PitchSetsHowFastAClipPlaysThrough) {
    struct Case {
        float pitch;
        int frames;  // the clip is 6400 samples: blocks of 64 frames until it ends
    };
    // The lengths are whole numbers of blocks (at pitch 4, 6400 / 4 = 1600 frames, or 25 blocks),
    // so the rounding in framesUntilSilent does not blur the expected counts.
    for (const Case c : {Case{1, 6400}, Case{2, 3200}, Case{0.5f, 12800}, Case{4, 1600}}) {
        SoftMixer m;
        m.start(flat(6400), {1, 0, c.pitch}, false);
        EXPECT_EQ(framesUntilSilent(m), c.frames) << c.pitch;
    }
    // At half speed the output steps through the clip half a sample at a time, in between
    // samples by straight lines.
    SoftMixer m;
    m.start(ramp(100), {1, 0, 0.5f}, false);
    const auto out = mixed(m, 6);
    // Frame 3 reads position 1.5, halfway between 100 and 200, hence 150.
    const int expect[6] = {0, 50, 100, 150, 200, 250};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[2 * i], expect[i]) << i;
}

TEST(SoftMixer, ALoopGoesRoundAndAOneShotEnds) {
    SoftMixer m;
    const VoiceId loop = m.start(ramp(10), {1, 0, 1}, true);
    const auto out = mixed(m, 25);
    EXPECT_EQ(out[2 * 10], 0) << "back to the start after ten samples";
    // Frame 23 is in the third round, at 23 - 2 * 10 = 3, where the ramp holds 300.
    EXPECT_EQ(out[2 * 23], 300);
    EXPECT_TRUE(m.isLive(loop));
    const VoiceId once = m.start(ramp(10), {1, 0, 1}, false);
    mixed(m, 25);
    EXPECT_FALSE(m.isLive(once)) << "a one-shot is forgotten at its end";
    EXPECT_TRUE(m.isLive(loop));
}

TEST(SoftMixer, PanAndVolumeSplitTheVoiceBetweenTheEars) {
    struct Case {
        float volume, pan;
        int left, right;
    };
    const Case cases[] = {
        {1, 0, 10000, 10000},  {1, 1, 0, 10000}, {1, -1, 10000, 0},
        {0.5f, 0, 5000, 5000}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SoftMixer m;
        m.start(flat(1000), {c.volume, c.pan, 1}, true);
        const auto out = mixed(m, 64);
        // Both ends of the block are checked, 126 and 127 being the last of its 64 frames: a new
        // voice has its full gains at once instead of gliding up from silence.
        EXPECT_NEAR(out[0], c.left, 1) << "from the first frame: " << c.pan;
        EXPECT_NEAR(out[1], c.right, 1) << c.pan;
        EXPECT_NEAR(out[126], c.left, 1);
        EXPECT_NEAR(out[127], c.right, 1);
    }
}

TEST(SoftMixer, ChangesGlideOverABlockAndStopFadesOut) {
    SoftMixer m;
    const VoiceId v = m.start(flat(100000), {1, 0, 1}, true);
    // One block at full volume first, so that the glide below starts from a voice already
    // sounding.
    mixed(m, 64);
    m.setVolume(v, 0);
    const auto fading = mixed(m, 64);
    int worstStep = 0;
    for (int i = 1; i < 64; ++i)
        worstStep = std::max(worstStep, std::abs(fading[2 * i] - fading[2 * i - 2]));
    // An even glide from 10000 to 0 over 64 frames moves about 156 a frame. The bound of 312
    // leaves room for rounding but catches a sudden cut.
    EXPECT_LT(worstStep, 10000 / 32) << "no jump from full to silent";
    EXPECT_NEAR(fading[2 * 63], 0, 10000 / 60);
    EXPECT_EQ(mixed(m, 64)[0], 0) << "silent once the glide is done";

    m.setVolume(v, 1);
    // Going back up glides as well, so this block must pass before the voice is at full level for
    // the stop.
    mixed(m, 64);
    m.stop(v);
    EXPECT_TRUE(m.isLive(v)) << "it fades out over the next block";
    const auto ending = mixed(m, 64);
    // The fade starts near full level and is almost down by the last frame. Only then is the voice
    // dropped, so its id stays live until that block has been mixed.
    EXPECT_GT(ending[0], 9000);
    EXPECT_LT(ending[2 * 63], 10000 / 30);
    EXPECT_FALSE(m.isLive(v));
}

TEST(SoftMixer, AHeldVoiceKeepsItsPlaceAndAClipStillBeingMadeWaitsAtItsStart) {
    SoftMixer m;
    const VoiceId v = m.start(ramp(300), {1, 0, 1}, false);
    mixed(m, 10);
    m.setHeld(v, true);
    EXPECT_EQ(mixed(m, 64)[0], 0) << "held voices are silent";
    EXPECT_EQ(m.position(v), 10);
    m.setHeld(v, false);
    // Sample 10 of the ramp is 1000. Getting it exactly on the first frame means that letting go
    // neither skips samples nor fades the voice in.
    EXPECT_EQ(mixed(m, 1)[0], 1000) << "and go on where they were";

    SoftMixer later;
    auto pending = ramp(100);
    pending->ready = false;
    const VoiceId late = later.start(pending, {1, 0, 1}, false);
    EXPECT_EQ(mixed(later, 64)[0], 0);
    EXPECT_EQ(later.position(late), 0) << "waits for its samples";
    // The voice was started with this same clip object, so setting the flag is enough to let it
    // play, with no second start.
    pending->ready = true;
    const auto out = mixed(later, 64);
    EXPECT_EQ(out[2 * 5], 500) << "then plays from its beginning";
    EXPECT_EQ(later.position(late), 64);
}

TEST(SoftMixer, VoicesAddUpSaturateAndAreLimited) {
    SoftMixer m;
    for (int i = 0; i < 4; ++i) m.start(flat(1000, 12000), {1, 0, 1}, true);
    // The sum is 4 * 12000 = 48000, beyond the 16-bit maximum of 32767; wrapped it would come out
    // as -17536.
    const auto out = mixed(m, 8);
    EXPECT_EQ(out[0], 32767) << "four loud voices saturate instead of wrapping";
    SoftMixer full;
    // Looping voices do not end by themselves, so the places stay taken.
    for (size_t i = 0; i < SoftMixer::kMaxVoices; ++i) full.start(flat(10), {1, 0, 1}, true);
    const VoiceId extra = full.start(flat(10), {1, 0, 1}, true);
    // A dropped start still returns a nonzero id, so callers must ask isLive() to learn whether it
    // plays. Calls with such an id have to be harmless, and position() answers -1.
    EXPECT_NE(extra, 0u);
    EXPECT_FALSE(full.isLive(extra)) << "a start beyond the limit is dropped";
    EXPECT_EQ(full.voiceCount(), SoftMixer::kMaxVoices);
    full.stop(extra);  // harmless
    full.setPitch(extra, 2);
    EXPECT_EQ(full.position(extra), -1);
}

}  // namespace
}  // namespace rc
