// The build's resources by kind and name: what Resource fields of scene data may name.
#pragma once

#include "engine/core/SceneSource.h"
#include "platform/Resources.h"

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine::scene {

/// Resource names and their files (relative to the assets folder). Only the names are used by
/// scene loading; the files are checked to stay inside the assets folder for whoever loads them.
class ResourceCatalogue {
public:
    /// Reads `{"textures": {name: file}, "sounds": {...}, "meshes": {...}, "clips": {...},
    /// "textureSets": {set: {texture: texture drawn in its place}}}`, every section optional; the
    /// textures a set names must be in "textures". Throws SceneError naming `shown` when the file
    /// is missing or malformed.
    static ResourceCatalogue read(const std::filesystem::path& file, std::string_view shown);

    bool contains(platform::ResourceKind kind, std::string_view name) const;
    /// The file of a resource relative to the assets folder, or nullptr when there is none.
    const std::string* file(platform::ResourceKind kind, std::string_view name) const;
    const core::TextureSets& textureSets() const { return textureSets_; }
    /// "texture", "sound", "mesh" or "clip", for messages.
    static const char* kindName(platform::ResourceKind kind);

private:
    std::array<std::map<std::string, std::string, std::less<>>, 4> byKind_;
    core::TextureSets textureSets_;
};

} // namespace engine::scene
