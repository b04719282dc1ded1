// The render component types that scenes may name.
#include "engine/render/RenderComponents.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/LightComponent.h"
#include "engine/render/MeshRendererComponent.h"

namespace engine::render {

void registerRenderComponents(platform::ComponentRegistry& registry) {
    registry.add<MeshRendererComponent>("MeshRenderer");
    registry.add<LightComponent>("Light");
    registry.add<CameraComponent>("Camera");
    registry.nameInterface<platform::MeshRenderer>("MeshRenderer");
    registry.nameInterface<platform::Light>("Light");
    registry.nameInterface<platform::Camera>("Camera");
}

} // namespace engine::render
