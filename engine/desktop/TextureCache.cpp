// Textures by catalogue name, read from PNG files with stb_image and kept on the GPU.
#include "engine/desktop/TextureCache.h"

#include "engine/desktop/MipChain.h"

#include <stb_image.h>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace engine::desktop {

// Turns texture names into mipmapped GL textures, each decoded and uploaded on first request and
// then held in loaded_ until the cache goes. get() first lets the chosen scene swap the name for
// its set's, while middleColor() looks up the name as given; both end in find(), which calls
// load() and upload() on a miss. Failures are stored too, with id 0. The filtering settings are
// shared by all textures, the blank one included, and setFiltering() reapplies them to those
// already made.
TextureCache::~TextureCache() {
    for (const auto& [name, texture] : loaded_) {
        if (texture.id != 0) glDeleteTextures(1, &texture.id);
    }
    if (blank_ != 0) glDeleteTextures(1, &blank_);
}

const TextureCache::Loaded& TextureCache::find(const platform::TextureRef& texture) {
    static const Loaded none;
    if (texture.empty()) return none;
    const auto it = loaded_.find(texture.name);
    if (it != loaded_.end()) return it->second;
    // A failed load is stored like a good one, so its file is not tried again and its error is
    // logged once. The reference handed out stays valid as more textures are added, because a
    // std::map does not move its elements.
    return loaded_.emplace(texture.name, load(texture.name)).first->second;
}

GLuint TextureCache::get(const platform::TextureRef& texture) {
    return find(scene_ ? scene_->drawnTexture(texture) : texture).id;
}

platform::Color TextureCache::middleColor(const platform::TextureRef& texture) { return find(texture).middle; }

void TextureCache::setFiltering(bool trilinear, int anisotropy) {
    if (trilinear == trilinear_ && anisotropy == anisotropy_) return;
    trilinear_ = trilinear;
    anisotropy_ = anisotropy;
    // Filter settings belong to each texture object, so every one already made has to be bound and
    // set again; the entries with id 0 have no object.
    for (const auto& [name, texture] : loaded_) {
        if (texture.id == 0) continue;
        glBindTexture(GL_TEXTURE_2D, texture.id);
        applyFiltering(trilinear_, anisotropy_);
    }
    if (blank_ != 0) {
        glBindTexture(GL_TEXTURE_2D, blank_);
        applyFiltering(trilinear_, anisotropy_);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Works on the texture bound to GL_TEXTURE_2D, so callers bind first.
void TextureCache::applyFiltering(bool trilinear, int anisotropy) {
    // The nearest mip level, filtered, reads half the texels of blending two levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    if (hasGlExtension("GL_EXT_texture_filter_anisotropic") || hasGlExtension("GL_ARB_texture_filter_anisotropic")) {
        GLfloat most = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        // Asking for 16 where the driver offers 8 sets 8, and 0 or less sets 1, which is off.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::clamp(static_cast<GLfloat>(anisotropy), 1.0f, most));
    }
}

TextureCache::Loaded TextureCache::load(const std::string& name) {
    const auto file = scenes_.resourceFile(platform::ResourceKind::Texture, name);
    if (!file) {
        log_.error("texture \"" + name + "\": not in the resource catalogue; drawing its colour alone");
        return {};
    }
    int width = 0, height = 0, channels = 0;
    // The 4 makes stb_image deliver RGBA whatever the file holds, which both the offset below and
    // upload() count on.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(file->string().c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        log_.error("texture \"" + name + "\": " + file->generic_string() + ": " + (why ? why : "not an image") +
                   "; drawing its colour alone");
        return {};
    }
    Loaded out;
    // Byte offset of the middle pixel: in a 4 x 4 picture it is row 2, column 2, so (2 * 4 + 2) *
    // 4 = 40. A picture of one pixel gives 0.
    const std::size_t middle = (static_cast<std::size_t>(height / 2) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(width / 2)) * 4;
    const stbi_uc* m = pixels.get() + middle;
    out.middle = {m[0] / 255.0f, m[1] / 255.0f, m[2] / 255.0f, m[3] / 255.0f};
    // Straight from the decoder's buffer: a copy of the whole picture would only be thrown away.
    out.id = upload({width, height, pixels.get()}, trilinear_, anisotropy_);
    return out;
}

GLuint TextureCache::upload(MipView top, bool trilinear, int anisotropy) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    MipLevel smaller;
    // Uploads levels until the 1 x 1 one, since a mipmapping filter needs the full chain for the
    // texture to be complete. `level` may look into `smaller`, which is replaced only after
    // halve() has read it.
    for (GLint n = 0;; ++n) {
        const MipView level = n == 0 ? top : smaller.view();
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba);
        if (level.width == 1 && level.height == 1) break;
        smaller = halve(level);
    }
    applyFiltering(trilinear, anisotropy);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

GLuint TextureCache::blank() {
    if (blank_ == 0) blank_ = makeBlank(trilinear_, anisotropy_);
    return blank_;
}

GLuint TextureCache::makeBlank(bool trilinear, int anisotropy) {
    // Four RGBA pixels, 2 x 2 x 4 = 16 bytes, all at full value.
    const std::vector<std::uint8_t> white(16, 255);
    return upload({2, 2, white.data()}, trilinear, anisotropy);
}

} // namespace engine::desktop
