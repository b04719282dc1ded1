// Audio sources: the sounds that components play on their objects.
#pragma once

#include "platform/Component.h"
#include "platform/Resources.h"

namespace platform {

/// A sound player on its object. Registered type name "AudioSource"; field "clip". Switched on
/// and off with Component::enabled() / setEnabled(); a source that stops running stops playing.
class AudioSource : public Component {
public:
    /// The sound it plays; empty means none.
    virtual const SoundRef& clip() const = 0;
    virtual void setClip(SoundRef clip) = 0;
    /// Plays the clip from its start, also when it is playing already. Nothing happens while the
    /// source does not run or has no clip.
    virtual void play() = 0;
    /// Stops playing at once.
    virtual void stop() = 0;
    /// Whether the clip is playing now: from play() until the clip's end or stop().
    virtual bool isPlaying() const = 0;
};

/// How loud the game's sounds are, for the settings. Owned by the engine; a change is heard at
/// once, also in clips already playing. Loading a scene keeps it.
class SoundSettings {
public:
    virtual ~SoundSettings() = default;
    /// 0 (silent) to 1 (as the clips are); 1 at start.
    virtual float effectsVolume() const = 0;
    /// Clamped to 0..1.
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace platform
