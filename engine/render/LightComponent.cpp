// The engine's light.
#include "engine/render/LightComponent.h"

#include "engine/render/RenderScene.h"
#include "platform/World.h"

namespace engine::render {

// Holds a light's settings and keeps it in its render scene while enabled. The kind is stored
// twice, as the text field described here and as the enum that kind() returns: awake derives the
// enum from the text, and setKind writes both so that they agree.
void LightComponent::describe(platform::FieldList<LightComponent>& f) {
    f.field("kind", &LightComponent::kindName_)
        .field("color", &LightComponent::color_)
        .field("intensity", &LightComponent::intensity_)
        .field("range", &LightComponent::range_);
}

void LightComponent::awake() {
    if (kindName_ == "point" || kindName_ == "directional") {
        kind_ = kindName_ == "point" ? platform::LightKind::Point : platform::LightKind::Directional;
        return;
    }
    world().log().error("Light on \"" + object().name() + "\": unknown kind \"" + kindName_ +
                        "\" (expected point or directional); using point");
    // Only the enum falls back; kindName_ keeps the text it was given.
    kind_ = platform::LightKind::Point;
}

void LightComponent::onEnable() { renderSceneOf(*this).add(*this); }

void LightComponent::onDisable() { renderSceneOf(*this).remove(*this); }

void LightComponent::setKind(platform::LightKind kind) {
    kind_ = kind;
    kindName_ = kind == platform::LightKind::Point ? "point" : "directional";
}

} // namespace engine::render
