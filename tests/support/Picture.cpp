/*
 * Decodes an image file with stb_image and copies the pixels into a Picture, so the decoder's own
 * buffer is freed before load() returns.
 */
#include "tests/support/Picture.h"

#include <stb_image.h>

#include <memory>

namespace tests {

Picture Picture::load(const std::filesystem::path& file, int channels) {
    Picture picture;
    picture.channels = channels;
    int stored = 0;
    // stb_image converts to the requested `channels`, whatever the file stores: a 2 by 2 picture
    // asked for with 4 gives 16 bytes.
    const std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load(file.string().c_str(), &picture.width, &picture.height, &stored, channels), stbi_image_free);
    if (!data) {
        picture.width = picture.height = 0;
        return picture;
    }
    picture.bytes.assign(data.get(), data.get() + static_cast<std::size_t>(picture.width * picture.height * channels));
    return picture;
}

} // namespace tests
