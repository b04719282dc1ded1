// Saves what the window shows as a PNG file.
#include "engine/desktop/Screenshot.h"

#include "engine/desktop/Gl.h"
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine::desktop {

bool saveScreenshot(const std::filesystem::path& file, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "--screenshot " + file.string() + ": the window has no pixels to save";
        return false;
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    // RGBA is the one format GLES promises to read back.
    std::vector<unsigned char> rgba(w * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run bottom to top; the window's alpha is not part of the picture.
    std::vector<unsigned char> rgb(w * h * 3);
    for (std::size_t y = 0; y < h; ++y) {
        const unsigned char* from = rgba.data() + (h - 1 - y) * w * 4;
        unsigned char* to = rgb.data() + y * w * 3;
        for (std::size_t x = 0; x < w; ++x) {
            to[x * 3 + 0] = from[x * 4 + 0];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    errno = 0;
    if (stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
        error = "--screenshot " + file.string() + ": cannot write the file" +
                (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : std::string());
        return false;
    }
    return true;
}

} // namespace engine::desktop
