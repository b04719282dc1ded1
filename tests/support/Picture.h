// A PNG read into memory for tests that look at what the game drew or the scripts painted.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace tests {

/// Pixels row by row from the top, `channels` bytes each (3: RGB, 4: RGBA). A file that cannot be
/// read gives an empty picture (width 0), which the test's own expectations then report.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> bytes;

    static Picture load(const std::filesystem::path& file, int channels);
    const unsigned char* at(int x, int y) const {
        return &bytes[static_cast<std::size_t>((y * width + x) * channels)];
    }
};

} // namespace tests
