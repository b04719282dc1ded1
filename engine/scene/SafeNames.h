// The checks that stop names read from scene data from reaching outside the assets folder.
#pragma once

#include <string_view>

namespace engine::scene {

/// Whether `name` may name a scene or a layout: 1 to 64 characters of A-Z a-z 0-9 _ -.
/// Such a name never holds a separator or a dot, so it cannot leave the scenes folder.
bool isPlainName(std::string_view name);

/// Whether `path` is a relative file path that stays inside the assets folder: segments of
/// A-Z a-z 0-9 _ - . separated by '/', none of them empty, "." or "..".
bool isContainedPath(std::string_view path);

} // namespace engine::scene
