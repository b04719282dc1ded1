// Meshes from Wavefront OBJ text: the subset our own mesh files use.
#pragma once

#include "engine/render/MeshGeometry.h"

#include <string>
#include <string_view>

namespace engine::render {

/// A parsed OBJ file, or the one line that says why it is not one.
struct ObjParse {
    MeshData mesh;      ///< empty when `error` is set
    std::string error;  ///< "SOURCE:LINE: what was expected"; empty on success
};

/// Reads `v`, `vt`, `vn` and `f` statements in the mesh's own axes. Faces are triangles or convex
/// polygons (fanned from their first corner) whose corners take the forms `v`, `v/vt`, `v//vn`
/// and `v/vt/vn`; negative indices count back from the latest entry. A face without normals gets
/// its flat normal. Corners must turn so that (b - a) x (c - a) points out of the surface, as OBJ
/// files ordinarily do. Names (`o`, `g`, `usemtl`, `mtllib`), smoothing groups and lines are
/// skipped; material files are never opened. `source` only names the text in messages.
ObjParse parseObj(std::string_view text, const std::string& source);

} // namespace engine::render
