// How the moving platforms and sound triggers start and stop their sounds.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace level {

/// Starts the sound if it is assigned, not playing and enabled.
inline void playSound(const platform::Ref<platform::AudioSource>& sound) {
    platform::AudioSource* s = sound.get();
    if (s && !s->isPlaying() && s->enabled()) s->play();
}

/// Stops the sound if it is assigned, playing and enabled.
inline void stopSound(const platform::Ref<platform::AudioSource>& sound) {
    platform::AudioSource* s = sound.get();
    if (s && s->isPlaying() && s->enabled()) s->stop();
}

/// The sound of the way a platform travels: starts `travelling`, then stops `other`.
inline void travelSound(const platform::Ref<platform::AudioSource>& travelling,
                        const platform::Ref<platform::AudioSource>& other) {
    playSound(travelling);
    stopSound(other);
}

/// Stops both of a platform's sounds, as it arrives with `audioStop` set.
inline void stopSounds(const platform::Ref<platform::AudioSource>& first,
                       const platform::Ref<platform::AudioSource>& second) {
    stopSound(first);
    stopSound(second);
}

/// The object's first and second audio sources become the platform's two sounds; without any,
/// both keep what the scene gave.
inline void takeSounds(const platform::Object& object, platform::Ref<platform::AudioSource>& first,
                       platform::Ref<platform::AudioSource>& second) {
    platform::AudioSource* found[2] = {nullptr, nullptr};
    int count = 0;
    for (std::size_t i = 0; i < object.componentCount() && count < 2; ++i) {
        if (auto* source = dynamic_cast<platform::AudioSource*>(object.component(i))) found[count++] = source;
    }
    if (count == 0) return;
    first = found[0];
    if (count == 2) second = found[1];
}

/// The velocity that takes a platform at `from` towards `to` at `speed` units per second.
inline platform::Vec3 towards(platform::Vec3 from, platform::Vec3 to, float speed) {
    return (to - from).normalized() * speed;
}

/// The platforms' travel test: more than 0.1 in double precision, so a float distance of 0.1
/// still counts as travelling.
inline bool farFromGoal(float dist) { return static_cast<double>(dist) > 0.1; }

/// The platforms' arrival test, in single precision.
inline bool atGoal(float dist) { return dist < 0.10001f; }

} // namespace level
