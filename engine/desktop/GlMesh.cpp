// A mesh uploaded to the GPU.
#include "engine/desktop/GlMesh.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine::desktop {

// Uploads a mesh once into static buffers and draws all of it or a run of its indices. The
// constructor picks 16 or 32 bit indices and keeps the type and byte size, which both draw calls
// must use to read the buffer rightly. The buffers and attribute layout are recorded in the vertex
// array, so drawing needs only that bound.
GlMesh::GlMesh(const render::MeshData& data) : indexCount_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(render::MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array records this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // Nearly every mesh, batches included, has fewer vertices than 16 bits count: its indices then
    // take half the driver's memory (a software renderer keeps every buffer in the process).
    if (data.vertices.size() <= std::numeric_limits<std::uint16_t>::max() + std::size_t{1}) {
        // At the limit of 65536 vertices the highest index is 65535, which still fits.
        const std::vector<std::uint16_t> shortIndices(data.indices.begin(), data.indices.end());
        indexType_ = GL_UNSIGNED_SHORT;
        indexSize_ = sizeof(std::uint16_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(std::uint16_t)),
                     shortIndices.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
    }
    const auto stride = static_cast<GLsizei>(sizeof(render::MeshVertex));
    glEnableVertexAttribArray(0);
    // Each pointer call also captures the buffer bound to GL_ARRAY_BUFFER, so the vertex buffer
    // has to stay bound until the last of them.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(render::MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(render::MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(render::MeshVertex, u)));
    // Unbound so that an index buffer bound later by other code does not replace this mesh's own.
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void GlMesh::draw() const {
    glBindVertexArray(vertexArray_);
    glDrawElements(GL_TRIANGLES, indexCount_, indexType_, nullptr);
}

void GlMesh::drawRange(std::uint32_t first, std::uint32_t count) const {
    glBindVertexArray(vertexArray_);
    // GL takes the start as a byte offset: index 36 is byte 72 with 16 bit indices, 144 with 32
    // bit ones.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), indexType_,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * indexSize_));
}

} // namespace engine::desktop
