// Textures by catalogue name, read from PNG files with stb_image and kept on the GPU.
#pragma once

#include "engine/core/SceneSource.h"
#include "engine/desktop/MipChain.h"
#include "engine/render/RenderScene.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Resources.h"

#include "engine/desktop/Gl.h"

#include <map>
#include <string>

namespace engine::desktop {

/// Loads each texture the first time it is asked for: the name goes through the build's
/// resource catalogue, never straight to a file. A name the catalogue lacks, or a file that does
/// not read as an image, is reported once and gives 0 (the caller draws the plain colour). Make,
/// use and destroy it with its GL context current; `scenes` and `log` outlive it.
class TextureCache {
public:
    TextureCache(const core::SceneSource& scenes, platform::Log& log) : scenes_(scenes), log_(log) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// Draws each texture as the texture set that `scene` has chosen says from now on (see
    /// RenderScene::drawnTexture); `scene` outlives the cache.
    void drawSetOf(const render::RenderScene& scene) { scene_ = &scene; }
    /// The GL texture drawn for `texture`, or 0 when it is empty or cannot be loaded.
    GLuint get(const platform::TextureRef& texture);
    /// The colour in the middle of the picture named (what a lamp with it glows in), whatever
    /// set is chosen: a twin keeps its lamp's glow; white when it cannot be loaded.
    platform::Color middleColor(const platform::TextureRef& texture);
    /// A white texture made and filtered as the loaded ones are, bound where a surface has none:
    /// a software GL compiles a shader once for each kind of texture it samples, and an unbound
    /// unit is a kind of its own.
    GLuint blank();
    /// A white texture made and filtered as blank() is, with the filtering given; the caller owns it.
    static GLuint makeBlank(bool trilinear, int anisotropy);
    /// How textures are filtered from now on, the ones loaded already included: blending between
    /// mip levels or not, and the anisotropic filtering (1: off; what the driver offers at most).
    void setFiltering(bool trilinear, int anisotropy);

private:
    struct Loaded {
        GLuint id = 0;
        platform::Color middle{1.0f, 1.0f, 1.0f, 1.0f};
    };
    Loaded load(const std::string& name);
    const Loaded& find(const platform::TextureRef& texture);
    static void applyFiltering(bool trilinear, int anisotropy);
    /// A new texture of `top` and the levels below it, filtered as given.
    static GLuint upload(MipView top, bool trilinear, int anisotropy);

    const core::SceneSource& scenes_;
    platform::Log& log_;
    const render::RenderScene* scene_ = nullptr;
    std::map<std::string, Loaded, std::less<>> loaded_;
    bool trilinear_ = true;
    int anisotropy_ = 1;
    GLuint blank_ = 0;
};

} // namespace engine::desktop
