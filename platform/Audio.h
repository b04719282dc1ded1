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

} // namespace platform
