// Saves what the window shows as a PNG file.
#pragma once

#include <filesystem>
#include <string>

namespace engine::desktop {

/// Reads the `width` x `height` pixels of the window's back buffer (the frame drawn but not yet
/// shown) and writes them, top row first, to `file` as an RGB PNG. False with one line in
/// `error` naming the file when it cannot be written. Call with the GL context current.
bool saveScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

} // namespace engine::desktop
