// Meshes from the resource catalogue, read once and kept for every renderer that names them.
#include "engine/render/MeshLibrary.h"

#include "engine/render/ObjFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine::render {

namespace {

// A mesh of ours is a few kilobytes; this only stops a wrong file from being read whole.
constexpr std::uintmax_t maxFileBytes = 64u << 20;

// Each failure is logged here and ends in a null result, which get() keeps under the name like any
// other.
std::unique_ptr<const LoadedMesh> read(std::string_view name, const std::filesystem::path& file, platform::Log& log) {
    const std::string who = "mesh \"" + std::string(name) + "\": ";
    // With an error code passed in, file_size reports a missing file through ec instead of
    // throwing.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        log.error(who + file.generic_string() + ": cannot be read; drawing nothing for it");
        return nullptr;
    }
    if (size > maxFileBytes) {
        log.error(who + file.generic_string() + ": expected a mesh file under 64 MB; drawing nothing for it");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ObjParse parsed = parseObj(text.str(), file.generic_string());
    if (!parsed.error.empty()) {
        log.error(who + parsed.error + "; drawing nothing for it");
        return nullptr;
    }
    auto mesh = std::make_unique<LoadedMesh>();
    mesh->name = std::string(name);
    // The radius is measured from the origin, not from the middle of the mesh: a farthest vertex
    // at (3, 4, 0) gives 5. This has to run before the vertices are moved out on the next line.
    for (const MeshVertex& v : parsed.mesh.vertices) mesh->radius = std::max(mesh->radius, v.position.length());
    mesh->data = std::move(parsed.mesh);
    return mesh;
}

} // namespace

bool MeshLibrary::listed(const core::SceneSource& scenes, std::string_view name) {
    return scenes.resourceFile(platform::ResourceKind::Mesh, name).has_value();
}

// A stored null counts as found, so a bad or unlisted name is neither read nor logged a second
// time. The map owns each mesh through a pointer, so later insertions leave the addresses already
// handed out valid.
const LoadedMesh* MeshLibrary::get(std::string_view name, const core::SceneSource& scenes, platform::Log& log) {
    if (const auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
    const auto file = scenes.resourceFile(platform::ResourceKind::Mesh, name);
    auto mesh = file ? read(name, *file, log) : nullptr;
    const LoadedMesh* result = mesh.get();
    meshes_.emplace(std::string(name), std::move(mesh));
    return result;
}

} // namespace engine::render
