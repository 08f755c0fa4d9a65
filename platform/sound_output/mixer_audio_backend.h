#pragma once
// The audio backend of the windowed client: SDL2's audio device pulls its stream from our
// own mixer (synth_audio_backend.h) in its callback, so every voice can be pitched and
// panned as it plays. Nothing else decodes or mixes sound, so the client loads no sound
// library beyond SDL2 itself.
//
// The clips cost the device's start nothing: a clip is synthesised on a worker thread when
// it is first played, and a voice whose clip is not made yet starts as soon as it is;
// expectAll() queues the rest behind them (the client calls it once its first frame is
// shown).
//
// SDL's own start of the device can take a tenth of a second (ALSA reads its configuration
// files, and without a sound card it reads them all before it fails), so the client begins
// it with openInBackground() as soon as SDL's video is up and collects the result with
// finishOpening() before it makes the session: the window and the GL driver come up
// meanwhile. Voices may start at any time; they are heard once the device plays.
//
// Opening fails cleanly without a sound device (then use SilentAudioBackend); with
// SDL_AUDIODRIVER=dummy it opens and plays into nothing.

#include <cstdint>
#include <string>
#include <thread>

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
    /// Starts open() on a thread of its own. Until finishOpening() returns, the caller
    /// must not start or stop SDL subsystems nor set SDL hints (SDL's start is not guarded
    /// against that); creating the window and its GL context meanwhile is fine.
    void openInBackground();
    /// Waits for the opening begun by openInBackground() (opens now if none was begun) and
    /// returns what open() returned.
    bool finishOpening(std::string& error);
    /// Queues every known clip to be synthesised after those already asked for.
    void expectAll();

private:
    uint32_t device_ = 0;  // SDL's audio device id; 0 while closed
    std::thread opener_;   // runs open() for openInBackground()
    bool opened_ = false;  // what the opener's open() returned
    std::string openError_;
};

}  // namespace rc
