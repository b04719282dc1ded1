// The desktop's audio device and the mixing of clips into it, on SDL's own audio.
#include "engine/desktop/SoundMixer.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

namespace engine::desktop {

std::unique_ptr<SoundMixer> SoundMixer::open(std::string& error) {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SoundMixer::fill;
    // SDL converts to whatever the device takes, so the clips keep one format.
    std::unique_ptr<SoundMixer> mixer(new SoundMixer(0, want));
    want.userdata = mixer.get();
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    mixer->device_ = device;
    mixer->format_ = got;
    SDL_PauseAudioDevice(device, 0);
    return mixer;
}

SoundMixer::~SoundMixer() {
#if defined(__EMSCRIPTEN__)
    // SDL's browser audio disconnects its output node on close but leaves its callback on it, and
    // the browser may still call it: into a device that is gone, once the page has opened a new one
    // (a replay's session after the game's). The callback goes first.
    EM_ASM({
        var audio = Module['SDL2'] && Module['SDL2'].audio;
        if (audio && audio.scriptProcessorNode) audio.scriptProcessorNode.onaudioprocess = function() {};
    });
#endif
    SDL_CloseAudioDevice(device_);
}

void SoundMixer::fill(void* self, Uint8* stream, int bytes) {
    static_cast<SoundMixer*>(self)->mix(reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

void SoundMixer::mix(std::int16_t* out, std::size_t samples) {
    sum_.assign(samples, 0);
    for (Voice& voice : voices_) {
        if (!voice.clip) continue;
        const std::vector<std::int16_t>& from = voice.clip->samples;
        const std::size_t n = std::min(samples, from.size() - voice.at);
        for (std::size_t i = 0; i < n; ++i) sum_[i] += from[voice.at + i];
        voice.at += n;
        if (voice.at >= from.size()) voice = Voice{};
    }
    for (std::size_t i = 0; i < samples; ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp(sum_[i] * volume_ / 256, -32768, 32767));
    }
}

int SoundMixer::play(const SoundClip& clip) {
    if (clip.samples.empty()) return -1;
    SDL_LockAudioDevice(device_);
    int taken = -1;
    for (int v = 0; v < voiceCount && taken < 0; ++v) {
        if (!voices_[v].clip) {
            voices_[v] = Voice{&clip, 0};
            taken = v;
        }
    }
    SDL_UnlockAudioDevice(device_);
    return taken;
}

bool SoundMixer::playing(int voice) const {
    if (voice < 0 || voice >= voiceCount) return false;
    SDL_LockAudioDevice(device_);
    const bool busy = voices_[voice].clip != nullptr;
    SDL_UnlockAudioDevice(device_);
    return busy;
}

void SoundMixer::stop(int voice) {
    if (voice < 0 || voice >= voiceCount) return;
    SDL_LockAudioDevice(device_);
    voices_[voice] = Voice{};
    SDL_UnlockAudioDevice(device_);
}

void SoundMixer::stopAll() {
    SDL_LockAudioDevice(device_);
    voices_.fill(Voice{});
    SDL_UnlockAudioDevice(device_);
}

void SoundMixer::setVolume(float volume) {
    SDL_LockAudioDevice(device_);
    volume_ = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 256.0f));
    SDL_UnlockAudioDevice(device_);
}

void SoundMixer::pause() { SDL_PauseAudioDevice(device_, 1); }

void SoundMixer::resume() { SDL_PauseAudioDevice(device_, 0); }

} // namespace engine::desktop
