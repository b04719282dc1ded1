// Textures by catalogue name, read from PNG files with stb_image and kept on the GPU.
#pragma once

#include "engine/core/SceneSource.h"
#include "platform/Log.h"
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

    /// The GL texture of `texture`, or 0 when it is empty or cannot be loaded.
    GLuint get(const platform::TextureRef& texture);

private:
    GLuint load(const std::string& name);

    const core::SceneSource& scenes_;
    platform::Log& log_;
    std::map<std::string, GLuint, std::less<>> loaded_;
};

} // namespace engine::desktop
