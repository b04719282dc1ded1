// Reading clip files: the JSON form of a Clip (format: docs/animation-clips.md).
#pragma once

#include "engine/animation/Clip.h"

#include <filesystem>
#include <string_view>

namespace engine::animation {

/// Reads and checks the clip file at `path`; `shown` is how messages name it. Throws
/// engine::scene::SceneError with one line naming the file, the place and what was expected.
Clip readClipFile(const std::filesystem::path& path, std::string_view shown);

} // namespace engine::animation
