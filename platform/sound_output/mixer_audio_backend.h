#pragma once
// The audio backend of the windowed client: SDL2_mixer opens the sound device and our own
// mixer (synth_audio_backend.h) fills its stream from the callback, hooked in where
// SDL_mixer would mix music, so every voice can be pitched and panned as it plays.
// SDL_mixer's own channels stay unused.
//
// open() returns at once: the clips are synthesised on a worker thread while the first
// frames show (the first scene's sounds first), and a voice whose clip is not made yet
// starts as soon as it is.
//
// open() fails cleanly without a sound device (then use SilentAudioBackend); with
// SDL_AUDIODRIVER=dummy it opens and plays into nothing.

#include <string>

#include "platform/audio/synth_audio_backend.h"

namespace rc {

class MixerAudioBackend : public SynthAudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    /// Opens the device and starts synthesising every known clip; false with `error` if
    /// the device cannot be opened.
    bool open(std::string& error);

private:
    bool open_ = false;
};

}  // namespace rc
