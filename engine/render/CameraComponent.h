// The engine's camera: its lens, and the matrices the renderer and visibility test share.
#pragma once

#include "engine/render/Matrix4.h"
#include "engine/render/RenderComponent.h"
#include "platform/Fields.h"
#include "platform/Render.h"

namespace engine::render {

/// Registered as "Camera". Fields: fieldOfView (60 degrees), nearClip (0.3), farClip (1000).
class CameraComponent final : public platform::Camera, public RunOrder {
public:
    static void describe(platform::FieldList<CameraComponent>& f);

    void onEnable() override;
    void onDisable() override;

    float fieldOfView() const override { return fieldOfView_; }
    void setFieldOfView(float degrees) override { fieldOfView_ = degrees; }
    float nearClip() const override { return nearClip_; }
    float farClip() const override { return farClip_; }
    void setFarClip(float distance) override { farClip_ = distance; }

    /// World to clip space for a screen of `aspect` (width over height), from the object's pose.
    Matrix4 viewProjection(float aspect) const;

private:
    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
};

} // namespace engine::render
