// The GLSL of the scene: surfaces, the shadow map's depth, the sky, the glows and the particles.
#pragma once

#include <array>
#include <string>

namespace engine::desktop {

/// Every source here keeps to what GLSL 3.30 core and GLSL ES 3.00 share; the version line (and
/// the precision line on GLES) comes from the window, the variant's #defines after it.
namespace shaders {

/// Most lights the surface program takes besides the sun.
constexpr int maxPointLights = 7;

/// How the surface program is built for a quality level.
struct SurfaceVariant {
    bool shadowMap = false;    ///< the sun's shadow from a depth map; else round blobs under casters
    bool pixelLights = false;  ///< point lights per pixel; else per vertex (exact only on small faces)
    /// Point lights it takes, 1 to maxPointLights: each one more is paid at every vertex or pixel
    /// and in the driver's compile, used or not.
    int pointLights = maxPointLights;
    auto operator<=>(const SurfaceVariant&) const = default;
};

/// The #define lines of a variant, to put after the version line.
std::string defines(const SurfaceVariant& variant);

/// uFogRange of the surface and gloss programs: where fog starts and 1 / the depth it takes to
/// thicken fully, so that no pixel divides.
inline std::array<float, 2> fogRange(float start, float end) {
    return {start, 1.0f / (end - start > 0.0001f ? end - start : 0.0001f)};
}

/// The light slots a variant's program has: its pointLights within 1 to maxPointLights.
constexpr int lightSlots(const SurfaceVariant& variant) {
    return variant.pointLights < 1 ? 1 : variant.pointLights > maxPointLights ? maxPointLights : variant.pointLights;
}

/// How the sky program is built for a sky: what it draws besides its gradient and sun.
struct SkyVariant {
    bool stars = false;
    bool clouds = false;
};

/// The #define lines of a sky variant, to put after the version line.
std::string skyDefines(const SkyVariant& variant);

/// Most casters of round shadows the surface program takes.
constexpr int maxBlobs = 1;

extern const char* const surfaceVertex;
extern const char* const surfaceFragment;
extern const char* const glossVertex;
extern const char* const glossFragment;
extern const char* const depthVertex;
extern const char* const depthFragment;
extern const char* const skyVertex;
extern const char* const skyFragment;
extern const char* const glowVertex;
extern const char* const glowFragment;
extern const char* const smoothVertex;
extern const char* const smoothFragment;
extern const char* const stretchFragment;
extern const char* const particleVertex;
extern const char* const particleFragment;
extern const char* const uiVertex;
extern const char* const uiFragment;

} // namespace shaders

} // namespace engine::desktop
