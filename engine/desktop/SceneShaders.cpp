// The GLSL of the scene. On a software renderer every pixel's instructions are paid on the CPU,
// so the sun (exact per vertex on flat faces) and the ambient light are worked out per vertex,
// fog uses the view depth (linear across a triangle), and only the shadow, the texture and the
// near point lights are left to each pixel.
#include "engine/desktop/SceneShaders.h"

namespace engine::desktop::shaders {

std::string defines(const SurfaceVariant& variant) {
    return std::string("#define SHADOW_MAP ") + (variant.shadowMap ? "1" : "0") + "\n#define PIXEL_LIGHTS " +
           (variant.pixelLights ? "1" : "0") + "\n#define MAX_LIGHTS " + std::to_string(lightSlots(variant)) +
           "\n#define MAX_BLOBS " + std::to_string(maxBlobs) + "\n";
}

// Uniforms both stages declare carry the same precision, as GLSL ES asks (its fragment ints are
// otherwise mediump). uLightPosition is a point light's place with w = 1, or for a directional light the way towards
// it with w = 0; uLightReach is 1 / range squared (0 for a directional light, which reaches all).
// uTiling > 0 lays the texture on in world units from the side each face turns to.
const char* const surfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform float uTiling;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform highp int uLightCount;
uniform vec4 uLightPosition[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform float uLightReach[MAX_LIGHTS];
#if SHADOW_MAP
uniform mat4 uShadowMatrix;
out vec4 vShadow;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vAmbient;
out vec3 vSun;
out float vDepth;
// The gloss pass draws the same faces again: their depths must come out the same.
invariant gl_Position;
vec3 pointLight(int i, vec3 world, vec3 n) {
    vec3 d = uLightPosition[i].xyz - world * uLightPosition[i].w;
    float dd = dot(d, d);
    float k = max(1.0 - dd * uLightReach[i], 0.0);
    return uLightColor[i] * (k * k * max(dot(n, d), 0.0) * inversesqrt(dd + 0.0001));
}
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vWorld = world.xyz;
    vNormal = n;
    if (uTiling > 0.0) {
        vec3 a = abs(n);
        vec2 p = (a.y >= a.x && a.y >= a.z) ? world.xz : (a.x >= a.z ? world.zy : world.xy);
        vUv = p / uTiling;
    } else {
        vUv = aUv;
    }
    vAmbient = uAmbient;
#if !PIXEL_LIGHTS
    // Light 0 is left to each pixel.
    for (int i = 1; i < MAX_LIGHTS; ++i) {
        if (i >= uLightCount) break;
        vAmbient += pointLight(i, world.xyz, n);
    }
#endif
    vSun = uSunColor * max(dot(n, uSunDirection), 0.0);
#if SHADOW_MAP
    vShadow = uShadowMatrix * world;
#endif
    gl_Position = uViewProjection * world;
    vDepth = gl_Position.w;
}
)";

const char* const surfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vAmbient;
in vec3 vSun;
in float vDepth;
uniform vec4 uColor;
uniform int uTextured;
uniform int uUnlit;
uniform sampler2D uTexture;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform highp int uLightCount;
uniform vec4 uLightPosition[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform float uLightReach[MAX_LIGHTS];
#if SHADOW_MAP
uniform highp sampler2DShadow uShadowMap;
in vec4 vShadow;
#else
uniform vec4 uBlob[MAX_BLOBS];
#endif
out vec4 fragColor;
// The same light as per vertex, in fewer instructions: no square root, no division.
vec3 pointLight(int i, vec3 n) {
    vec3 d = uLightPosition[i].xyz - vWorld * uLightPosition[i].w;
    float dd = dot(d, d);
    float k = max(1.0 - dd * uLightReach[i], 0.0);
    return uLightColor[i] * (k * k * max(dot(n, d), 0.0) * inversesqrt(dd + 0.0001));
}
float sunShare() {
#if SHADOW_MAP
    return textureProj(uShadowMap, vShadow);
#else
    // A soft round shade under each caster, fading as the ground lies further below it.
    // uBlob.w is 1 / radius squared (0: none).
    float lit = 1.0;
    for (int i = 0; i < MAX_BLOBS; ++i) {
        vec3 d = vWorld - uBlob[i].xyz;
        float below = clamp(-d.y * 0.125, 0.0, 1.0);
        float spot = max(1.0 - dot(d.xz, d.xz) * uBlob[i].w * (1.0 - 0.6 * below), 0.0);
        lit -= 0.65 * spot * (1.0 - below) * step(0.0, -d.y);
    }
    return lit;
#endif
}
void main() {
    vec4 surface = uColor;
    if (uTextured != 0) {
        vec4 t = texture(uTexture, vUv);
        surface = uUnlit != 0 ? t : surface * t;
    }
    vec3 color = surface.rgb;
    if (uUnlit == 0) {
        float lit = sunShare();
        vec3 light = vAmbient + vSun * lit;
#if PIXEL_LIGHTS
        vec3 n = normalize(vNormal);
        for (int i = 0; i < MAX_LIGHTS; ++i) {
            if (i >= uLightCount) break;
            light += pointLight(i, n);
        }
#else
        // The normal unnormalised: exact on flat faces, a hair short between a curve's vertices.
        if (uLightCount > 0) light += pointLight(0, vNormal);
#endif
        color = surface.rgb * light;
    }
    if (uFog != 0) {
        float f = clamp((vDepth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, surface.a);
}
)";

std::string skyDefines(const SkyVariant& variant) {
    return std::string("#define SKY_STARS ") + (variant.stars ? "1" : "0") + "\n#define SKY_CLOUDS " +
           (variant.clouds ? "1" : "0") + "\n";
}

// The shine of polished surfaces, drawn over them once they are lit: the sky mirrored more at
// grazing angles, and the sun's highlight. A pass of its own over the few glossy things, because a
// software GL pays for the lines of a branch on a uniform at every pixel of every surface.
// It blends as dst * (1 - alpha) + rgb, i.e. mixes the sky in and adds the highlight. The sky is
// mirrored in shadow too; the highlight is not. Where the quality has no shadow map the map read is
// one texel that lights everything.
const char* const glossVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
out float vDepth;
invariant gl_Position;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
    vDepth = gl_Position.w;
}
)";

const char* const glossFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
in float vDepth;
uniform highp sampler2DShadow uShadowMap;
uniform float uGloss;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uZenith;
uniform vec3 uFogColor;
uniform int uFog;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 view = normalize(vWorld - uCameraPosition);
    vec3 r = reflect(view, n);
    vec3 sky = mix(uFogColor, uZenith, clamp(r.y * 1.6, 0.0, 1.0));
    float facing = 1.0 - max(dot(-view, n), 0.0);
    float mirror = uGloss * (0.2 + 0.8 * facing * facing * facing) * 0.7;
    // To the 48th power by squaring: pow() is a logarithm and an exponential per pixel.
    float h = max(dot(r, uSunDirection), 0.0);
    h *= h;
    h *= h;
    float h16 = h * h;
    h16 *= h16;
    // The sun's highlight is the sun's light: none where something stands between.
    vec3 shine = uSunColor * (h16 * h16 * h16 * uGloss * 1.4 * textureProj(uShadowMap, vShadow));
    // Fog hides the shine as it hides the surface under it.
    float clear = 1.0;
    if (uFog != 0) clear = 1.0 - clamp((vDepth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4((sky * mirror + shine) * clear, mirror * clear);
}
)";

const char* const depthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

const char* const depthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle over the whole screen at the far plane: it shows only where nothing was drawn.
// Stars and clouds are built in only for the skies that have them (see skyDefines): a software
// GL may well run a branch on a uniform for every pixel, so a switch could cost every sky its stars.
// The direction is left unnormalised in the vertices, where it is linear across the screen.
const char* const skyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz - uCameraPosition * far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const skyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunGlow;
uniform float uCloudCover;
uniform float uStars;
uniform float uTime;
uniform sampler2D uClouds;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    float up = d.y;
    vec3 color = mix(uHorizon, uZenith, smoothstep(0.02, 0.7, up));
    if (up < 0.0) color = mix(uHorizon, uHorizon * 0.82, smoothstep(0.0, 0.5, -up));
    float toSun = max(dot(d, uSunDirection), 0.0);
    // Powers by multiplying: pow() is a logarithm and an exponential per pixel.
    float sun2 = toSun * toSun;
    float sun4 = sun2 * sun2;
    color += uSunColor * uSunGlow * (0.35 * sun4 * sun4 * sun4 + 0.25 * sun2 * toSun * (1.0 - up));
#if SKY_STARS
    if (up > 0.0) {
        vec3 cell = floor(d * 420.0);
        float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        color += vec3(step(1.0 - 0.006 * uStars, h) * smoothstep(0.04, 0.3, up) * (0.5 + 0.5 * fract(h * 97.0)));
    }
#endif
#if SKY_CLOUDS
    if (up > 0.0) {
        // The pixels beside this one below the horizon share in the lookup's slope: kept finite,
        // or anisotropic filtering takes endless samples.
        vec2 p = d.xz / (max(up, 0.0) + 0.12) * 0.22 + vec2(uTime * 0.004, uTime * 0.0015);
        float c = texture(uClouds, p).r;
        float cover = smoothstep(1.0 - uCloudCover, 1.15 - 0.5 * uCloudCover, c) * smoothstep(0.0, 0.2, up);
        vec3 cloud = mix(uHorizon, vec3(1.0), 0.55) * (0.75 + 0.35 * c) + uSunColor * (0.3 * sun4);
        color = mix(color, cloud, cover * 0.85);
    }
#endif
    float disc = smoothstep(0.9994, 0.9997, toSun);
    color = mix(color, uSunColor * 1.6 + 0.4, disc * uSunGlow);
    // Near the horizon the sky is the fog, so that far ground melts into it.
    color = mix(uHorizon, color, smoothstep(-0.02, 0.16, up));
    fragColor = vec4(color, 1.0);
}
)";

// A square facing the eye about each glowing thing, fading from its centre; added to the scene.
const char* const glowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform vec3 uCenter;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vAt;
void main() {
    vAt = aPosition.xz * 2.0;
    vec3 world = uCenter + uRight * aPosition.x + uUp * aPosition.z;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const glowFragment = R"(
in vec2 vAt;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    float r = clamp(1.0 - dot(vAt, vAt), 0.0, 1.0);
    fragColor = vec4(uColor.rgb * (r * r * uColor.a), 1.0);
}
)";

// Edge smoothing after the scene: where the brightness changes across a pixel, blend along the
// edge with the neighbours (a short form of the usual fast approximate anti-aliasing).
const char* const smoothVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const char* const smoothFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uScene, vUv).rgb;
    float lm = luma(m);
    float nw = luma(texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel).rgb);
    float ne = luma(texture(uScene, vUv + vec2(0.5, -0.5) * uTexel).rgb);
    float sw = luma(texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel).rgb);
    float se = luma(texture(uScene, vUv + vec2(0.5, 0.5) * uTexel).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.15)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 0.0078125);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-4.0), vec2(4.0)) * uTexel;
    vec3 a = 0.5 * (texture(uScene, vUv - dir * 0.1667).rgb + texture(uScene, vUv + dir * 0.1667).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    float lb = luma(b);
    fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

// The scene drawn smaller, stretched over the window with filtering. Our own program rather than
// the driver's blit: a software GL compiles its blit anew in every run, while this one keeps in
// the driver's shader cache.
const char* const stretchFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// The square's corner comes from the instance's centre along the camera's right and up, so it
// faces the eye whatever way the camera turns; the shaders are the same for GL 3.3 and GLES 3.
const char* const particleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * aCentreSize.w);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A soft round spot with a brighter middle: sparkles read as points of light, smoke as puffs.
const char* const particleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    float core = r * r * r * r;
    fragColor = vec4(min(vColor.rgb + vec3(core * 0.6), vec3(1.0)), vColor.a * (r * r + core));
}
)";

// ImGui's lists: a position in window pixels, a glyph-atlas texel and a colour per vertex.
const char* const uiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

} // namespace engine::desktop::shaders
