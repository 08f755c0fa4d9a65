#include "platform/sound_output/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/sound_synth.h"

namespace rc {

namespace {
// SDL_mixer zeroes the stream, then calls the music hook, then adds its channels (none).
void fillStream(void* backend, Uint8* stream, int bytes) {
    static_cast<MixerAudioBackend*>(backend)->mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}
}  // namespace

MixerAudioBackend::MixerAudioBackend() : SynthAudioBackend(true) {}

MixerAudioBackend::~MixerAudioBackend() {
    if (open_) {
        // The callback stops before the mixer and the clips it reads go.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("the audio device did not open: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != kSampleRate || format != AUDIO_S16SYS || channels != 2) {
        error = "the audio device runs at a format the synthesised sounds do not match";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    clips().expect(knownClips());
    Mix_HookMusic(fillStream, this);
    return true;
}

}  // namespace rc
