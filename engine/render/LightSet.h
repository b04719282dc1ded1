// The lights a frame is drawn with: the sun, and the other lights with close neighbours merged.
#pragma once

#include "engine/render/RenderScene.h"
#include "platform/Math.h"

#include <cstddef>
#include <vector>

namespace engine::render {

class LightComponent;

/// One light as the surface shader takes it.
struct FrameLight {
    platform::Vec3 at;          ///< a point light's place; for a directional one, the way towards it
    bool point = true;
    platform::Color color;      ///< colour times intensity
    float range = 0.0f;         ///< point lights only
};

/// The sun is the first running directional light; it is drawn apart (per vertex, with its
/// shadow). Every other light becomes a FrameLight, but point lights of the same colour whose
/// places lie within `mergeDistance` of each other become one, at their middle, with their
/// intensities summed and the range grown to cover them: a ring of small lights round one object
/// then costs each pixel one light, not six. At most `maxLights` lights are used after merging,
/// the sun included, in the order their first light ran.
struct LightSet {
    const LightComponent* sun = nullptr;
    std::vector<FrameLight> others;

    static constexpr float mergeDistance = 1.5f;
    static LightSet gather(const RenderScene& scene, int maxLights);
};

} // namespace engine::render
