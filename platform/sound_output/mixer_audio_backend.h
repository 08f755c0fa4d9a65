#pragma once
// The audio backend of the windowed client: SDL2's audio device pulls its stream from our
// own mixer (synth_audio_backend.h) in its callback, so every voice can be pitched and
// panned as it plays. Nothing else decodes or mixes sound, so the client loads no sound
// library beyond SDL2 itself.
//
// open() returns at once: a clip is synthesised on a worker thread when it is first played,
// and a voice whose clip is not made yet starts as soon as it is; expectAll() queues the
// rest behind them (the client calls it once its first frame is shown).
//
// open() fails cleanly without a sound device (then use SilentAudioBackend); with
// SDL_AUDIODRIVER=dummy it opens and plays into nothing.

#include <cstdint>
#include <string>

#include "platform/audio/synth_audio_backend.h"

namespace rc {

class MixerAudioBackend : public SynthAudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    /// Opens the device and starts it playing; false with `error` if the device cannot be
    /// opened at the synthesised sounds' format.
    bool open(std::string& error);
    /// Queues every known clip to be synthesised after those already asked for.
    void expectAll();

private:
    uint32_t device_ = 0;  // SDL's audio device id; 0 while closed
};

}  // namespace rc
