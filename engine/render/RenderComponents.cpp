// The render component types that scenes may name.
#include "engine/render/RenderComponents.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/LightComponent.h"
#include "engine/render/MeshRendererComponent.h"
#include "engine/render/ParticleSystemComponent.h"
#include "engine/render/SceneLightingComponent.h"

namespace engine::render {

// Ties the names used in scenes to the engine's render component types, then gives four of the
// same names to the platform interfaces of those types, so that one name stands for both.
// SceneLighting is registered as a type but gets no interface name here.
void registerRenderComponents(platform::ComponentRegistry& registry) {
    registry.add<MeshRendererComponent>("MeshRenderer");
    registry.add<LightComponent>("Light");
    registry.add<CameraComponent>("Camera");
    registry.add<ParticleSystemComponent>("ParticleSystem");
    registry.add<SceneLightingComponent>("SceneLighting");
    registry.nameInterface<platform::MeshRenderer>("MeshRenderer");
    registry.nameInterface<platform::Light>("Light");
    registry.nameInterface<platform::Camera>("Camera");
    registry.nameInterface<platform::ParticleSystem>("ParticleSystem");
}

} // namespace engine::render
