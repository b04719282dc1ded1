// The desktop's audio device and the mixing of clips into it, on SDL's own audio.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::desktop {

/// A sound decoded once into the mixer's format: interleaved signed 16-bit stereo at its rate.
struct SoundClip {
    std::vector<std::int16_t> samples;
};

/// Plays clips on a fixed set of voices, summed into one SDL audio device. A voice is taken by
/// play() and is free again once its clip has ended or been stopped. Clips must outlive the voices
/// that play them (stopAll() first). Not thread-safe: call from one thread; the device's own
/// thread only reads what the voices hold, under SDL's device lock.
class SoundMixer {
public:
    static constexpr int voiceCount = 16;
    static constexpr int rate = 44100;

    /// Opens the default device, or gives nullptr with SDL's reason in `error`. SDL's audio
    /// subsystem must be initialised.
    static std::unique_ptr<SoundMixer> open(std::string& error);
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    /// The format clips are converted to before they are played.
    const SDL_AudioSpec& format() const { return format_; }
    /// Starts `clip` from its beginning on a free voice; the voice, or -1 when all are busy.
    int play(const SoundClip& clip);
    /// Whether `voice` still plays the clip it was given.
    bool playing(int voice) const;
    void stop(int voice);
    void stopAll();
    /// Loudness of every voice, 0 silent to 1 as recorded.
    void setVolume(float volume);
    /// Holds the whole device where it is; resume() goes on from there.
    void pause();
    void resume();

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        std::size_t at = 0;
    };
    SoundMixer(SDL_AudioDeviceID device, const SDL_AudioSpec& format) : device_(device), format_(format) {}
    static void fill(void* self, Uint8* stream, int bytes);
    void mix(std::int16_t* out, std::size_t samples);

    SDL_AudioDeviceID device_;
    SDL_AudioSpec format_;
    std::array<Voice, voiceCount> voices_{};
    /// Out of 256, read by the device's thread.
    int volume_ = 256;
    std::vector<std::int32_t> sum_;
};

} // namespace engine::desktop
