// A scene's own lighting: ambient light and fog, set as the scene wakes.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "engine/render/RenderScene.h"
#include "platform/Math.h"

namespace engine::render {

/// Registered as "SceneLighting". The render settings outlive scenes, so a level that wants its
/// own look says so here; the values are applied when the object wakes, before any component
/// starts, so that what the game reads at its start is already this scene's. Fields:
/// ambientLight (0.2 grey), fog (false), fogColor (grey), fogStart (20), fogEnd (120), and the
/// sky (see render::Sky): skyColor (a clear blue overhead), clouds (0.45), stars (0), sun (1).
class SceneLightingComponent final : public platform::Component {
public:
    static void describe(platform::FieldList<SceneLightingComponent>& f);

    void awake() override;

private:
    platform::Color ambientLight_{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog_ = false;
    platform::Color fogColor_{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart_ = 20.0f;
    float fogEnd_ = 120.0f;
    platform::Color skyColor_ = Sky{}.zenith;
    float clouds_ = Sky{}.clouds;
    float stars_ = Sky{}.stars;
    float sun_ = Sky{}.sun;
};

} // namespace engine::render
