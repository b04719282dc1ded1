// Meshes from the resource catalogue, read once and kept for every renderer that names them.
#pragma once

#include "engine/core/SceneSource.h"
#include "engine/render/MeshGeometry.h"
#include "platform/Log.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::render {

/// A catalogue mesh as read from its OBJ file.
struct LoadedMesh {
    std::string name;   ///< its catalogue name
    MeshData data;
    float radius = 0.0f;  ///< of the smallest sphere about the origin that holds it
};

/// Catalogue meshes by name. Each is read the first time it is asked for; a file that cannot be
/// read or is not an OBJ mesh is reported once and stays missing. Owned beside the render scene;
/// meshes live as long as the library.
class MeshLibrary {
public:
    /// Whether the catalogue lists a mesh called `name` (whether or not its file reads).
    static bool listed(const core::SceneSource& scenes, std::string_view name);
    /// The mesh called `name`, or nullptr when the catalogue lacks it or its file is bad.
    const LoadedMesh* get(std::string_view name, const core::SceneSource& scenes, platform::Log& log);

private:
    std::map<std::string, std::unique_ptr<const LoadedMesh>, std::less<>> meshes_;
};

} // namespace engine::render
