// The engine's audio source with no sound device: it keeps time as a clip of its length would.
#pragma once

#include "platform/Audio.h"
#include "platform/Fields.h"

#include <cstdint>
#include <utility>

namespace engine::audio {

/// Registered as "AudioSource". Fields: clip (a sound; none), length (seconds, 1). With no sound
/// device a clip has no length of its own, so the source takes `length`: isPlaying() is true from
/// play() until `length` seconds of game time have passed (frozen while the time scale is 0), or
/// until stop() or the source stops running. A device layer with sound plays the clip as well.
class AudioSourceComponent final : public platform::AudioSource {
public:
    static void describe(platform::FieldList<AudioSourceComponent>& f);

    void onDisable() override { stop(); }

    const platform::SoundRef& clip() const override { return clip_; }
    void setClip(platform::SoundRef clip) override { clip_ = std::move(clip); }
    void play() override;
    void stop() override { playing_ = false; }
    bool isPlaying() const override;

    /// Seconds of game time a play lasts.
    float length() const { return length_; }
    void setLength(float seconds) { length_ = seconds; }
    /// How many times play() started the clip, for tests.
    std::uint32_t plays() const { return plays_; }

private:
    platform::SoundRef clip_;
    float length_ = 1.0f;
    bool playing_ = false;
    double startedAt_ = 0.0;
    std::uint32_t plays_ = 0;
};

} // namespace engine::audio
