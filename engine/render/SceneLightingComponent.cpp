// A scene's own lighting: ambient light and fog, set as the scene wakes.
#include "engine/render/SceneLightingComponent.h"

#include "platform/Render.h"
#include "platform/World.h"

namespace engine::render {

// Carries a scene's look into render settings that outlive it: describe() binds the scene's field
// names to members, and awake() copies the members into the world's settings, so the fields have
// to be filled before it runs.
void SceneLightingComponent::describe(platform::FieldList<SceneLightingComponent>& f) {
    f.field("ambientLight", &SceneLightingComponent::ambientLight_)
        .field("fog", &SceneLightingComponent::fog_)
        .field("fogColor", &SceneLightingComponent::fogColor_)
        .field("fogStart", &SceneLightingComponent::fogStart_)
        .field("fogEnd", &SceneLightingComponent::fogEnd_)
        .field("skyColor", &SceneLightingComponent::skyColor_)
        .field("clouds", &SceneLightingComponent::clouds_)
        .field("stars", &SceneLightingComponent::stars_)
        .field("sun", &SceneLightingComponent::sun_);
}

void SceneLightingComponent::awake() {
    platform::RenderSettings& render = world().render();
    render.setAmbientLight(ambientLight_);
    render.setFog(fog_);
    render.setFogColor(fogColor_);
    render.setFogStartDistance(fogStart_);
    render.setFogEndDistance(fogEnd_);
    // The sky is outside platform::RenderSettings, so settings that are not a RenderScene skip it
    // and still get ambient light and fog.
    if (auto* scene = dynamic_cast<RenderScene*>(&render)) scene->setSky({skyColor_, clouds_, stars_, sun_});
}

} // namespace engine::render
