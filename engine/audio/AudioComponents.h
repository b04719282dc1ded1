// The audio component types that scenes may name.
#pragma once

#include "platform/Fields.h"

namespace engine::audio {

/// Registers "AudioSource" (and names its platform interface). Once per registry.
void registerAudioComponents(platform::ComponentRegistry& registry);

} // namespace engine::audio
