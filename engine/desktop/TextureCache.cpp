// Textures by catalogue name, read from PNG files with stb_image and kept on the GPU.
#include "engine/desktop/TextureCache.h"

#include <stb_image.h>

#include <memory>

namespace engine::desktop {

TextureCache::~TextureCache() {
    for (const auto& [name, id] : loaded_) {
        if (id != 0) glDeleteTextures(1, &id);
    }
}

GLuint TextureCache::get(const platform::TextureRef& texture) {
    if (texture.empty()) return 0;
    const auto it = loaded_.find(texture.name);
    if (it != loaded_.end()) return it->second;
    const GLuint id = load(texture.name);
    loaded_.emplace(texture.name, id);
    return id;
}

GLuint TextureCache::load(const std::string& name) {
    const auto file = scenes_.resourceFile(platform::ResourceKind::Texture, name);
    if (!file) {
        log_.error("texture \"" + name + "\": not in the resource catalogue; drawing its colour alone");
        return 0;
    }
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(file->string().c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        log_.error("texture \"" + name + "\": " + file->generic_string() + ": " + (why ? why : "not an image") +
                   "; drawing its colour alone");
        return 0;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

} // namespace engine::desktop
