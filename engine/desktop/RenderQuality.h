// What each quality level changes in drawing, in one table.
#pragma once

#include "engine/desktop/SceneShaders.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace engine::desktop {

/// How the renderer draws at one quality level. The figures were picked by measuring the
/// software renderer side by side with another game (bench/desktop-bench.sh).
struct RenderQuality {
    int samples = 0;          ///< multisampling per pixel; 0: none
    bool smoothEdges = false; ///< the cheap edge smoothing after the scene (used when samples is 0)
    int shadowMapSize = 0;    ///< texels across the sun's shadow map; 0: round shadows under the casters
    bool pixelLights = false; ///< point lights per pixel; else per vertex
    int maxLights = 8;        ///< lights used, the sun included, in the order they first ran
    bool trilinear = false;   ///< blend between mip levels; else the nearest level, filtered
    int anisotropy = 1;       ///< anisotropic filtering of textures seen at a slant; 1: off
    float renderScale = 1;    ///< the scene is drawn this share of the window's pixels across, then stretched
};

/// Low, Medium and High. On a software renderer High smooths its edges after the scene instead
/// of multisampling: four samples there cost the CPU about four times the frame, the smoothing
/// pass about a third more. Medium takes the nearest mip level, as Low does: blending two levels
/// cost a seventh of its frame, and the seams between levels do not show on these textures at
/// its distances. (Particle counts follow the quality level where they are emitted, on every
/// device: see render::ParticleSystemComponent::shareAt.)
inline constexpr std::array<RenderQuality, 3> qualityLevels{{
    {0, false, 0, false, 2, false, 1, 0.75f},
    {0, false, 1024, false, 4, false, 1, 1.0f},
    {4, false, 2048, true, 8, true, 4, 1.0f},
}};

/// The surface program a quality level draws with. Without a sun every light may be a point
/// light; the program takes as many as it has slots for (shaders::lightSlots).
inline shaders::SurfaceVariant surfaceVariant(const RenderQuality& quality) {
    return {quality.shadowMapSize > 0, quality.pixelLights, shaders::lightSlots({false, false, quality.maxLights})};
}

/// Whether `quality` draws the scene into a texture, which a full-screen pass then puts on the
/// window (drawn smaller, or smoothed instead of multisampled).
inline bool drawsThroughTexture(const RenderQuality& quality) {
    return quality.samples == 0 && (quality.renderScale < 1.0f || quality.smoothEdges);
}

/// Quality level `level` of the table, a level past either end taken as that end's.
inline const RenderQuality& qualityAt(int level) {
    const int last = static_cast<int>(qualityLevels.size()) - 1;
    return qualityLevels[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

/// What a display draws at quality level `level` with the costly parts (the scene's target and
/// shadow map, which a change of level in a running game keeps until it is applied) of level
/// `expensiveLevel`: a software renderer smooths the edges after the scene where such a level
/// multisamples, which there costs about four times the frame.
inline RenderQuality drawnQuality(int level, int expensiveLevel, bool software) {
    RenderQuality quality = qualityAt(level);
    const RenderQuality& expensive = qualityAt(expensiveLevel);
    quality.samples = software ? 0 : expensive.samples;
    quality.smoothEdges = expensive.smoothEdges || (software && expensive.samples > 0);
    quality.shadowMapSize = expensive.shadowMapSize;
    quality.renderScale = expensive.renderScale;
    return quality;
}
/// Whether quality level `level` (clamped to the table) draws the scene straight into the window,
/// whose depth buffer it then uses; every other level draws into a buffer of its own first.
inline bool drawsIntoWindow(int level) {
    const RenderQuality& q = qualityAt(level);
    return q.samples == 0 && !drawsThroughTexture(q);
}

} // namespace engine::desktop
