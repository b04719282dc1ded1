// A scene's own lighting: ambient light and fog, set as the scene wakes.
#include "engine/render/SceneLightingComponent.h"

#include "platform/Render.h"
#include "platform/World.h"

namespace engine::render {

void SceneLightingComponent::describe(platform::FieldList<SceneLightingComponent>& f) {
    f.field("ambientLight", &SceneLightingComponent::ambientLight_)
        .field("fog", &SceneLightingComponent::fog_)
        .field("fogColor", &SceneLightingComponent::fogColor_)
        .field("fogStart", &SceneLightingComponent::fogStart_)
        .field("fogEnd", &SceneLightingComponent::fogEnd_);
}

void SceneLightingComponent::awake() {
    platform::RenderSettings& render = world().render();
    render.setAmbientLight(ambientLight_);
    render.setFog(fog_);
    render.setFogColor(fogColor_);
    render.setFogStartDistance(fogStart_);
    render.setFogEndDistance(fogEnd_);
}

} // namespace engine::render
