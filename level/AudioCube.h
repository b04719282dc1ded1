// A sound trigger: plays when anything but the ball enters it, a platform arriving for one.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"

namespace level {

/// On an object with a trigger volume and an audio source. An entering object other than the
/// ball ("aPlayer") plays the sound, if it is not playing already and is enabled.
class AudioCube final : public platform::Component {
public:
    void start() override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    platform::Ref<platform::AudioSource> audio_;
};

} // namespace level
