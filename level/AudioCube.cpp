// A sound trigger: plays when anything but the ball enters it, a platform arriving for one.
#include "level/AudioCube.h"

#include "level/PlatformSound.h"
#include "platform/Physics.h"

namespace level {

void AudioCube::start() { audio_ = object().getComponent<platform::AudioSource>(); }

void AudioCube::onTriggerEnter(platform::Collider& other) {
    if (other.object().name() != "aPlayer") playSound(audio_);
}

} // namespace level
