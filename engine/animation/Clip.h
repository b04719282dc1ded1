// One animation clip: keyframed transforms of an object's named child parts over a length of time.
#pragma once

#include "platform/Math.h"

#include <string>
#include <vector>

namespace engine::animation {

/// What a clip does when its time reaches its length.
enum class WrapMode {
    Once,   ///< stops and rewinds to 0, leaving the parts in the last pose
    Loop,   ///< wraps its time back into 0..length
    Clamp   ///< holds the last pose and keeps playing
};

/// A value at a time: position and scale keys hold a vector, rotation keys a unit quaternion.
template <class V> struct Key {
    float time = 0.0f;
    V value;
};

/// The keys of one part, each channel optional (empty = the clip leaves it alone). Keys are in
/// strictly rising time order, within 0..length.
struct PartTrack {
    std::string part;  ///< path of a descendant of the animated object ("Body/Arm")
    std::vector<Key<platform::Vec3>> position;
    std::vector<Key<platform::Quat>> rotation;
    std::vector<Key<platform::Vec3>> scale;
};

/// A checked clip, read from its file by readClipFile.
struct Clip {
    float length = 0.0f;  ///< seconds at speed 1, > 0
    WrapMode wrap = WrapMode::Once;
    std::vector<PartTrack> tracks;

    /// The channel's value at `time`: held before the first key and after the last, linear (or
    /// spherical, for rotations) in between. The channel must not be empty.
    static platform::Vec3 sample(const std::vector<Key<platform::Vec3>>& keys, float time);
    static platform::Quat sample(const std::vector<Key<platform::Quat>>& keys, float time);
};

} // namespace engine::animation
