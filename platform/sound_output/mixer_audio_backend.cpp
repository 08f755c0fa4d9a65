#include "platform/sound_output/mixer_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_synth.h"

namespace rc {

namespace {
constexpr int kChannels = 32;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, c] : clips_)
            if (c->chunk) Mix_FreeChunk(c->chunk);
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
    Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, 0);
    open_ = true;
    for (std::string_view name : knownClips()) clip(name);
    return true;
}

MixerAudioBackend::Clip* MixerAudioBackend::clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    auto c = std::make_unique<Clip>();
    const std::vector<int16_t> mono = synthClip(name);
    c->samples.resize(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) c->samples[2 * i] = c->samples[2 * i + 1] = mono[i];
    c->seconds = static_cast<float>(mono.size()) / kSampleRate;
    if (open_)
        c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->samples.data()),
                                     static_cast<Uint32>(c->samples.size() * sizeof(int16_t)));
    Clip* raw = c.get();
    clips_.emplace(std::string(name), std::move(c));
    return raw;
}

int MixerAudioBackend::channelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (size_t i = 0; i < owner_.size(); ++i)
        if (owner_[i] == voice) return static_cast<int>(i);
    return -1;
}

VoiceId MixerAudioBackend::start(std::string_view name, float volume, bool loop) {
    const VoiceId id = next_++;
    Clip* c = open_ ? clip(name) : nullptr;
    if (!c || !c->chunk) return id;
    const int ch = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(owner_.size())) return id;  // every channel busy
    owner_[static_cast<size_t>(ch)] = id;
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return id;
}

void MixerAudioBackend::stop(VoiceId voice) {
    const int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owner_[static_cast<size_t>(ch)] = 0;
}

void MixerAudioBackend::setVolume(VoiceId voice, float volume) {
    const int ch = channelOf(voice);
    if (ch >= 0)
        Mix_Volume(ch,
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::setHeld(VoiceId voice, bool held) {
    const int ch = channelOf(voice);
    if (ch < 0) return;
    if (held)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

float MixerAudioBackend::clipLength(std::string_view name) const {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second->seconds;
    // Not made yet: make it now so its length is known before it first plays.
    return const_cast<MixerAudioBackend*>(this)->clip(name)->seconds;
}

}  // namespace rc
