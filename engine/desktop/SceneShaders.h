// The GLSL of the scene: surfaces, the shadow map's depth, the sky, the glows and the particles.
#pragma once

#include <string>

namespace engine::desktop {

/// Every source here keeps to what GLSL 3.30 core and GLSL ES 3.00 share; the version line (and
/// the precision line on GLES) comes from the window, the variant's #defines after it.
namespace shaders {

/// How the surface program is built for a quality level.
struct SurfaceVariant {
    bool shadowMap = false;    ///< the sun's shadow from a depth map; else round blobs under casters
    bool pixelLights = false;  ///< point lights per pixel; else per vertex (exact only on small faces)
};

/// The #define lines of a variant, to put after the version line.
std::string defines(const SurfaceVariant& variant);

/// How the sky program is built for a sky: what it draws besides its gradient and sun.
struct SkyVariant {
    bool stars = false;
    bool clouds = false;
};

/// The #define lines of a sky variant, to put after the version line.
std::string skyDefines(const SkyVariant& variant);

/// Most lights the surface program takes besides the sun.
constexpr int maxPointLights = 7;
/// Most casters of round shadows the surface program takes.
constexpr int maxBlobs = 1;

extern const char* const surfaceVertex;
extern const char* const surfaceFragment;
extern const char* const depthVertex;
extern const char* const depthFragment;
extern const char* const skyVertex;
extern const char* const skyFragment;
extern const char* const glowVertex;
extern const char* const glowFragment;
extern const char* const smoothVertex;
extern const char* const smoothFragment;
extern const char* const particleVertex;
extern const char* const particleFragment;

} // namespace shaders

} // namespace engine::desktop
