#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"

// Invariant: every voice in voices_ is live on the backend, and its source (while alive)
// holds its id. A voice whose source was freed without stopping it is stopped at the next
// update.

namespace rc {

namespace {
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    stopAll();
}

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    for (auto& v : voices_) credit(v);
    paused_ = paused;
    for (auto& v : voices_) backend_->setHeld(v.id, paused_ || v.held);
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = clamp01(volume);
}

float AudioSystem::mixedVolume(const AudioSource& source) const {
    return source.mute ? 0.0f : clamp01(source.volume) * masterVolume_;
}

VoiceId AudioSystem::play(AudioSource& source) {
    Voice v;
    v.sentVolume = mixedVolume(source);
    v.id = backend_->start(source.clip, v.sentVolume, source.loop);
    v.source = source.weak_from_this();
    v.raw = &source;
    v.length = backend_->clipLength(source.clip);
    v.loop = source.loop;
    v.stamp = engine_.time().unscaledTimePrecise();
    if (paused_) backend_->setHeld(v.id, true);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

AudioSystem::Voice* AudioSystem::find(VoiceId voice) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const AudioSystem::Voice* AudioSystem::find(VoiceId voice) const {
    return const_cast<AudioSystem*>(this)->find(voice);
}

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
        backend_->setHeld(v->id, paused_ || held);
    }
}

bool AudioSystem::isLive(VoiceId voice) const {
    return find(voice) != nullptr;
}

float AudioSystem::position(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return 0;
    if (v->loop && v->length > 0) return static_cast<float>(std::fmod(v->position, v->length));
    return static_cast<float>(v->position);
}

void AudioSystem::credit(Voice& voice) {
    const double now = engine_.time().unscaledTimePrecise();
    if (!paused_ && !voice.held) voice.position += now - voice.stamp;
    voice.stamp = now;
}

void AudioSystem::update(float /*scaledDt*/) {
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        if (v.source.expired()) {
            backend_->stop(v.id);
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float mixed = mixedVolume(*v.raw);
        if (mixed != v.sentVolume) {
            v.sentVolume = mixed;
            backend_->setVolume(v.id, mixed);
        }
        credit(v);
        if (!v.loop && v.length > 0 && v.position >= v.length) {
            backend_->stop(v.id);
            AudioSource* src = v.raw;
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            src->voiceEnded();
            continue;
        }
        ++i;
    }
}

void AudioSystem::sceneUnloading() {
    stopAll();
}

void AudioSystem::stopAll() {
    auto voices = std::move(voices_);
    voices_.clear();
    for (auto& v : voices) {
        backend_->stop(v.id);
        if (!v.source.expired()) v.raw->voiceEnded();
    }
}

}  // namespace rc
