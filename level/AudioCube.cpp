// A sound trigger: plays when anything but the ball enters it, a platform arriving for one.
#include "level/AudioCube.h"

#include "platform/Physics.h"
#include "platform/World.h"

namespace level {

void AudioCube::start() { audio_ = object().getComponent<platform::AudioSource>(); }

void AudioCube::onTriggerEnter(platform::Collider& other) {
    if (other.object().name() == "aPlayer") return;
    platform::AudioSource* sound = audio_.get();
    if (sound && !sound->isPlaying() && sound->enabled()) sound->play();
}

} // namespace level
