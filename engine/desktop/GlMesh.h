// A mesh uploaded to the GPU: vertex array, vertex and index buffers.
#pragma once

#include "engine/render/MeshGeometry.h"

#include "engine/desktop/Gl.h"

#include <cstdint>

namespace engine::desktop {

/// Vertex attributes as the scene shader reads them: 0 position, 1 normal, 2 texture coordinates.
/// Owns its GL objects; needs its context current when made, drawn and destroyed.
class GlMesh {
public:
    explicit GlMesh(const render::MeshData& data);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Draws the triangles with the bound program.
    void draw() const;
    /// Draws `count` indices from index `first` (both multiples of 3) with the bound program.
    void drawRange(std::uint32_t first, std::uint32_t count) const;

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
    GLenum indexType_ = GL_UNSIGNED_INT;
    std::uintptr_t indexSize_ = sizeof(std::uint32_t);  ///< bytes per index
};

} // namespace engine::desktop
