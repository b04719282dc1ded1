// The desktop's speakers: plays the clips of the scene's audio sources through the mixer.
#pragma once

#include "engine/audio/AudioSourceComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSource.h"
#include "engine/desktop/SoundBank.h"
#include "platform/Log.h"
#include "platform/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine::desktop {

/// Follows the engine's headless audio sources once a frame and makes them heard: a source whose
/// play count rose starts its clip from the beginning; one that stopped playing in the game's
/// view (stop(), disabled, hidden, destroyed, or its `length` passed) has its clip cut. The
/// sources keep their own timing, so game logic sees the same isPlaying() as without sound.
/// With no audio device it logs one info line and stays silent. Owns SDL's audio subsystem and
/// its audio device while it lives; `scenes` and `log` outlive it.
class DesktopSound {
public:
    DesktopSound(const core::SceneSource& scenes, platform::Log& log);
    ~DesktopSound();
    DesktopSound(const DesktopSound&) = delete;
    DesktopSound& operator=(const DesktopSound&) = delete;

    /// Starts and cuts clips to match the sources of `engine`; call after each engine frame. Does
    /// nothing when no device was opened.
    void update(const core::Engine& engine);
    /// Holds every playing clip where it is (the window lost focus).
    void pause();
    /// Lets held clips go on (the window has focus again).
    void resume();

private:
    /// What the mixer does for one source. `owner` tells a new source from a destroyed one that
    /// left its address behind.
    struct Heard {
        platform::ObjectRef owner;
        std::uint32_t plays = 0;
        int channel = -1;
        std::uint64_t seenAt = 0;
    };
    void collect(platform::Object& object, std::vector<const audio::AudioSourceComponent*>& sources) const;
    void follow(const audio::AudioSourceComponent& source, Heard& heard);
    void cut(Heard& heard);

    std::unique_ptr<SoundMixer> mixer_;
    std::unique_ptr<SoundBank> bank_;
    std::map<const audio::AudioSourceComponent*, Heard> heard_;
    std::uint64_t updates_ = 0;
    bool paused_ = false;
    /// The mixer's volume last set (0..1); -1 before the first update.
    float volume_ = -1.0f;
};

} // namespace engine::desktop
