// The audio component types that scenes may name.
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSourceComponent.h"

namespace engine::audio {

void registerAudioComponents(platform::ComponentRegistry& registry) {
    registry.add<AudioSourceComponent>("AudioSource");
    registry.nameInterface<platform::AudioSource>("AudioSource");
}

} // namespace engine::audio
