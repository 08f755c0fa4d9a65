/*
 * Turns the component's play, pause and stop calls into voice calls on the engine's AudioSystem.
 * voice_ names the voice held there, with 0 for none, and playing_ tells a running voice from a
 * paused one. Disabling and destroying both go through Stop(), which clears the two together.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rc {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatial", &AudioSource::spatial)
        .field("playing", &AudioSource::playing_)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause);
}

// The voice id is left at 0, so stopping the copy cannot end the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      spatial(other.spatial) {}

AudioSystem* AudioSource::audio() const {
    return engine().findSystem<AudioSystem>();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem* sys = audio();
    if (!sys) return;
    // A paused voice is ended here too; once voice_ is overwritten, this source could no longer
    // stop it.
    if (voice_) sys->stop(voice_);
    voice_ = sys->play(*this);
    playing_ = true;
    ++playCount_;
}

void AudioSource::Stop() {
    if (voice_) {
        if (AudioSystem* sys = audio()) sys->stop(voice_);
    }
    voice_ = 0;
    playing_ = false;
}

void AudioSource::Pause() {
    if (!voice_ || !playing_) return;
    if (AudioSystem* sys = audio()) sys->hold(voice_, true);
    // voice_ is kept, as UnPause() needs it to go on from the same place.
    playing_ = false;
}

void AudioSource::UnPause() {
    // After Stop() there is no voice left to resume, so only Play() can start the sound again.
    if (!voice_ || playing_ || !isActiveAndEnabled()) return;
    if (AudioSystem* sys = audio()) {
        sys->hold(voice_, false);
        playing_ = true;
    }
}

float AudioSource::time() const {
    if (!voice_) return 0;
    AudioSystem* sys = audio();
    return sys ? sys->position(voice_) : 0;
}

void AudioSource::onEnable() {
    if (playOnAwake) Play();
}

void AudioSource::onDisable() {
    Stop();
}

void AudioSource::onDestroy() {
    // If onDisable() already ran, voice_ is 0 and no second stop reaches the system.
    Stop();
}

}  // namespace rc
