// The engine's audio source with no sound device: it keeps time as a clip of its length would.
#include "engine/audio/AudioSourceComponent.h"

#include "platform/World.h"

namespace engine::audio {

void AudioSourceComponent::describe(platform::FieldList<AudioSourceComponent>& f) {
    f.field("clip", &AudioSourceComponent::clip_).field("length", &AudioSourceComponent::length_);
}

void AudioSourceComponent::play() {
    if (!running() || clip_.empty()) return;
    playing_ = true;
    startedAt_ = world().time().time();
    ++plays_;
}

bool AudioSourceComponent::isPlaying() const {
    return playing_ && running() && world().time().time() - startedAt_ < length_;
}

} // namespace engine::audio
