// The engine's camera.
#include "engine/render/CameraComponent.h"

#include "engine/render/RenderScene.h"

namespace engine::render {

// Describes the lens fields, keeps the camera in its render scene while enabled, and combines lens
// and pose into one matrix.
void CameraComponent::describe(platform::FieldList<CameraComponent>& f) {
    f.field("fieldOfView", &CameraComponent::fieldOfView_)
        .field("nearClip", &CameraComponent::nearClip_)
        .field("farClip", &CameraComponent::farClip_);
}

void CameraComponent::onEnable() { renderSceneOf(*this).add(*this); }

void CameraComponent::onDisable() { renderSceneOf(*this).remove(*this); }

Matrix4 CameraComponent::viewProjection(float aspect) const {
    // Applied right to left: the view takes a point into camera space, then the lens projects it.
    return Matrix4::perspective(fieldOfView_, aspect, nearClip_, farClip_) *
           Matrix4::view(object().position(), object().rotation());
}

} // namespace engine::render
