/*
 * Keeps one record per playing voice and sends the backend only what differs from the values last
 * sent. play and playAt start a voice and append its record. Calls that change how a voice
 * advances first credit the elapsed time under the old state, then alter it, then pass the change
 * on. update does the same for the voices still wanted once per frame, dropping those whose source
 * is gone or whose clip has run out. Playback position is counted here from the frame clock, not
 * read back from the backend.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

// Invariants: every voice in voices_ is live on the backend, and its source (while alive)
// holds its id. A voice whose source was freed without stopping it is stopped at the next
// update. `sent` and `sentHeld` are what the backend was last told.

namespace rc {

namespace {
// NaN would pass straight through std::clamp, so it is caught first. Infinity also becomes 0,
// silence rather than full volume.
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
// Changes smaller than these are not sent: nobody hears them, and each send may take the
// device's lock.
constexpr float kVolumeStep = 1e-3f, kPanStep = 1e-3f, kPitchStep = 1e-3f;
}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    // Runs in the destructor body because backend_ and voices_ are destroyed only after it.
    stopAll();
}

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    // Credit has to come before applyHold, because it reads sentHeld to decide whether the time
    // since the stamp was played. In the other order, the stretch just before a pause would be
    // lost and the whole pause would be counted on resuming.
    for (auto& v : voices_) credit(v);
    paused_ = paused;
    for (auto& v : voices_) applyHold(v);
}

void AudioSystem::setMasterVolume(float volume) {
    // Only stored here; running voices take it up when they are next remixed, in update or
    // setWorldVoice.
    masterVolume_ = clamp01(volume);
}

float AudioSystem::mixedVolume(const AudioSource& source) const {
    return source.mute ? 0.0f : clamp01(source.volume) * masterVolume_;
}

// Reads through v.raw for a source's voice, so the caller must know the source is alive: play
// holds a reference to it and update checks for expiry first.
VoiceMix AudioSystem::mixOf(const Voice& v) const {
    VoiceMix m;
    m.pitch = v.pitch;
    m.volume = v.world ? clamp01(v.ownVolume) * masterVolume_ : mixedVolume(*v.raw);
    if (v.spatial) {
        const Vec3 at = v.world ? v.place : v.raw->transform().position();
        const SpatialMix s = spatialMix(listener_, at);
        m.volume *= s.gain;
        m.pan = s.pan;
    }
    return m;
}

void AudioSystem::remix(Voice& v) {
    const VoiceMix m = mixOf(v);
    // Going to or from exactly 0 is sent however small the step, or a voice at 0.0005 would never
    // become fully silent. Because the comparison is with the value last sent, slow drifts add up:
    // 0.0004 per frame goes out on the third frame, at 0.0012.
    if (std::abs(m.volume - v.sent.volume) > kVolumeStep || (m.volume == 0) != (v.sent.volume == 0))
        backend_->setVolume(v.id, v.sent.volume = m.volume);
    if (std::abs(m.pan - v.sent.pan) > kPanStep) backend_->setPan(v.id, v.sent.pan = m.pan);
    if (std::abs(m.pitch - v.sent.pitch) > kPitchStep)
        backend_->setPitch(v.id, v.sent.pitch = m.pitch);
}

bool AudioSystem::shouldHold(const Voice& v) const {
    // The reasons are independent, so lifting one does not resume a voice that another still
    // holds.
    return paused_ || v.held || (v.world && engine_.time().timeScale() == 0);
}

void AudioSystem::applyHold(Voice& v) {
    const bool hold = shouldHold(v);
    if (hold == v.sentHeld) return;
    v.sentHeld = hold;
    backend_->setHeld(v.id, hold);
}

// The clip, loop and spatial settings are read once here, so changing them on the source does not
// affect a running voice. Volume, mute and position are read again at each remix.
VoiceId AudioSystem::play(AudioSource& source) {
    Voice v;
    v.source = source.weak_from_this();
    v.raw = &source;
    v.spatial = source.spatial;
    // mixOf needs raw and spatial, so both are set before this.
    v.sent = mixOf(v);
    v.id = backend_->start(source.clip, v.sent, source.loop);
    v.length = backend_->clipLength(source.clip);
    v.loop = source.loop;
    v.stamp = engine_.time().unscaledTimePrecise();
    // sentHeld starts false, matching a voice just started, so something is sent only if the voice
    // must begin held.
    applyHold(v);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

VoiceId AudioSystem::playAt(std::string_view clip, Vec3 position, float volume, float pitch,
                            bool loop) {
    Voice v;
    v.world = true;
    v.spatial = true;
    v.place = position;
    v.ownVolume = volume;
    // Progress is multiplied by the pitch, so with 0 a one-shot would never reach its length.
    v.pitch = std::isfinite(pitch) && pitch > 0 ? pitch : 1;
    v.sent = mixOf(v);
    v.id = backend_->start(clip, v.sent, loop);
    v.length = backend_->clipLength(clip);
    v.loop = loop;
    v.stamp = engine_.time().unscaledTimePrecise();
    applyHold(v);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::setWorldVoice(VoiceId voice, Vec3 position, float volume, float pitch) {
    Voice* v = find(voice);
    if (!v || !v->world) return;
    credit(*v);  // the time so far counts at the old pitch
    v->place = position;
    v->ownVolume = volume;
    // An unusable pitch keeps the current one, whereas playAt falls back to 1.
    if (std::isfinite(pitch) && pitch > 0) v->pitch = pitch;
    remix(*v);
}

AudioSystem::Voice* AudioSystem::find(VoiceId voice) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const AudioSystem::Voice* AudioSystem::find(VoiceId voice) const {
    return const_cast<AudioSystem*>(this)->find(voice);
}

// The source is not told through voiceEnded, unlike when a clip runs out or stopAll ends the
// voice.
void AudioSystem::stop(VoiceId voice) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    backend_->stop(it->id);
    voices_.erase(it);
}

void AudioSystem::hold(VoiceId voice, bool held) {
    if (Voice* v = find(voice)) {
        credit(*v);
        v->held = held;
        applyHold(*v);
    }
}

bool AudioSystem::isLive(VoiceId voice) const {
    return find(voice) != nullptr;
}

float AudioSystem::position(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return 0;
    // The position of a loop grows without wrapping, so it is folded here: 7.5 s into a 3 s clip
    // reads 1.5. The value is as of the last credit.
    if (v->loop && v->length > 0) return static_cast<float>(std::fmod(v->position, v->length));
    return static_cast<float>(v->position);
}

void AudioSystem::credit(Voice& voice) {
    const double now = engine_.time().unscaledTimePrecise();
    // Counts in clip seconds: 2 s of real time at pitch 1.5 adds 3. The stamp moves on even for a
    // held voice, so held time is never added later.
    if (!voice.sentHeld) voice.position += (now - voice.stamp) * voice.pitch;
    voice.stamp = now;
}

void AudioSystem::update(float /*scaledDt*/) {
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        // Must come before remix, which would read the source through raw.
        if (!v.world && v.source.expired()) {
            backend_->stop(v.id);
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Credited before applyHold, since the time up to now belongs to the hold state that was
        // in force during it.
        credit(v);
        applyHold(v);  // the time scale may have stopped or started since
        remix(v);
        if (!v.loop && v.length > 0 && v.position >= v.length) {
            backend_->stop(v.id);
            // Copied out because erase leaves v referring to another voice or past the end.
            AudioSource* src = v.world ? nullptr : v.raw;
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            // The voice is already off the list, so the source sees it as no longer live. Should
            // the callback start another voice, voices_ may reallocate; the loop goes on by index
            // and does not use v again.
            if (src) src->voiceEnded();
            continue;
        }
        ++i;
    }
    backend_->advance(engine_.time().unscaledDeltaTime());
}

void AudioSystem::sceneUnloading() {
    stopAll();
}

void AudioSystem::stopAll() {
    // The list is moved out first, so a voiceEnded that plays or stops something changes voices_
    // and not the list being walked.
    auto voices = std::move(voices_);
    voices_.clear();
    for (auto& v : voices) {
        backend_->stop(v.id);
        // raw dangles once the source has expired, so only living sources are told.
        if (!v.world && !v.source.expired()) v.raw->voiceEnded();
    }
}

}  // namespace rc
