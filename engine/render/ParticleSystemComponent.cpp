// The engine's particle system.
#include "engine/render/ParticleSystemComponent.h"

#include "engine/render/RenderComponent.h"
#include "engine/render/RenderScene.h"

namespace engine::render {

void ParticleSystemComponent::describe(platform::FieldList<ParticleSystemComponent>& f) {
    f.field("playOnAwake", &ParticleSystemComponent::playOnAwake_)
        .field("color", &ParticleSystemComponent::color_)
        .field("size", &ParticleSystemComponent::size_);
}

void ParticleSystemComponent::awake() {
    if (playOnAwake_) play();
}

void ParticleSystemComponent::onEnable() { renderSceneOf(*this).add(*this); }

void ParticleSystemComponent::onDisable() { renderSceneOf(*this).remove(*this); }

} // namespace engine::render
