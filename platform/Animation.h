// Keyframe animation: named clips that move the named child parts of an object.
#pragma once

#include "platform/Component.h"

#include <string_view>

namespace platform {

/// The clips of one object, each addressed by its catalogue name. Registered type name
/// "Animation"; field "clips" (a list of clip resources). Clips play on game time, once per frame
/// after the frame steps, so a paused game freezes them. A clip is "playing" from the cross-fade
/// that starts it until it is stopped, faded out to nothing, or (a "once" clip) reaches its end,
/// where it rewinds to 0. "loop" clips wrap their time into 0..length; "clamp" clips hold their
/// last pose while their time keeps growing. A name the object has no clip for reads as a stopped
/// clip of length 0 and is reported once in the log; commands on it do nothing.
class Animation : public Component {
public:
    /// Fades `clip` in to full weight over `fadeSeconds` of game time (at once for 0 or less) and
    /// every other playing clip out; a clip that was not playing starts from its current time.
    virtual void crossFade(std::string_view clip, float fadeSeconds = 0.3f) = 0;
    /// Whether `clip` is playing (a clip still fading out counts).
    virtual bool isPlaying(std::string_view clip) const = 0;
    /// Seconds into `clip` (it advances by game time times its speed); a stop rewinds it to 0.
    virtual float time(std::string_view clip) const = 0;
    /// Moves `clip` to `seconds`; the pose follows at the next frame's sampling.
    virtual void setTime(std::string_view clip, float seconds) = 0;
    /// Length of `clip` in seconds at speed 1.
    virtual float length(std::string_view clip) const = 0;
    /// Playback speed of `clip`: 1 normal, 2 twice as fast; kept across stops.
    virtual float speed(std::string_view clip) const = 0;
    virtual void setSpeed(std::string_view clip, float speed) = 0;
    /// Stops and rewinds `clip`; the parts keep the pose they have.
    virtual void stop(std::string_view clip) = 0;
    /// Stops and rewinds every clip.
    virtual void stopAll() = 0;
};

} // namespace platform
