// The engine's light: kind, colour, intensity and reach, kept for the renderer.
#pragma once

#include "engine/render/RenderComponent.h"
#include "platform/Fields.h"
#include "platform/Render.h"

#include <string>

namespace engine::render {

/// Registered as "Light". Fields: kind ("point"), color (white), intensity (1), range (10). An
/// unknown kind is reported once when the object wakes, and the light stays a point light.
class LightComponent final : public platform::Light, public RunOrder {
public:
    static void describe(platform::FieldList<LightComponent>& f);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    platform::LightKind kind() const override { return kind_; }
    void setKind(platform::LightKind kind) override;
    platform::Color color() const override { return color_; }
    void setColor(platform::Color color) override { color_ = color; }
    float intensity() const override { return intensity_; }
    void setIntensity(float intensity) override { intensity_ = intensity; }
    float range() const override { return range_; }
    void setRange(float range) override { range_ = range; }

private:
    std::string kindName_ = "point";
    platform::LightKind kind_ = platform::LightKind::Point;
    platform::Color color_;
    float intensity_ = 1.0f;
    float range_ = 10.0f;
};

} // namespace engine::render
