#include "platform/sound_output/mixer_audio_backend.h"

#include <SDL.h>

#include <cstring>

#include "platform/audio/sound_synth.h"

namespace rc {

namespace {
// SDL hands over the device's buffer as it is; the mixer adds its voices onto silence.
void fillStream(void* backend, Uint8* stream, int bytes) {
    std::memset(stream, 0, static_cast<size_t>(bytes));
    static_cast<MixerAudioBackend*>(backend)->mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}
}  // namespace

MixerAudioBackend::MixerAudioBackend() : SynthAudioBackend(true) {}

MixerAudioBackend::~MixerAudioBackend() {
    if (opener_.joinable()) opener_.join();
    if (device_) {
        // The callback stops before the mixer and the clips it reads go.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool MixerAudioBackend::open(std::string& error) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fillStream;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the device itself runs at.
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!device_) {
        error = std::string("the audio device did not open: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void MixerAudioBackend::openInBackground() {
    if (opener_.joinable()) return;
    opener_ = std::thread([this] { opened_ = open(openError_); });
}

bool MixerAudioBackend::finishOpening(std::string& error) {
    if (!opener_.joinable()) return open(error);
    opener_.join();
    if (!opened_) error = openError_;
    return opened_;
}

void MixerAudioBackend::expectAll() {
    clips().expect(knownClips());
}

}  // namespace rc
