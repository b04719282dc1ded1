// 4x4 matrices for placing meshes and cameras: column-major, as OpenGL takes them.
#pragma once

#include "platform/Math.h"

#include <array>

namespace engine::render {

/// A 4x4 matrix in column-major order: element (row r, column c) is m[c * 4 + r].
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    Matrix4 operator*(const Matrix4& o) const;
    /// The point `p` (w = 1) transformed, before the division by w.
    std::array<float, 4> transform(platform::Vec3 p) const;

    /// Translation, then rotation, then scale, applied right to left: T * R * S.
    static Matrix4 model(platform::Vec3 position, platform::Quat rotation, platform::Vec3 scale);
    /// World to camera space for a camera at `position` looking along rotation * forward with
    /// rotation * up as up and rotation * right to the right of the screen; in front is -Z.
    static Matrix4 view(platform::Vec3 position, platform::Quat rotation);
    /// The view of a camera at `eye` looking at `target`, `up` roughly up (not along the view).
    static Matrix4 lookAt(platform::Vec3 eye, platform::Vec3 target, platform::Vec3 up);
    /// Camera to clip space; `fovDegrees` vertical, `aspect` width over height, distances > 0.
    static Matrix4 perspective(float fovDegrees, float aspect, float nearClip, float farClip);
    /// Camera to clip space without perspective: a box `halfWidth` x `halfHeight` about the view
    /// axis, from `nearClip` to `farClip` in front.
    static Matrix4 orthographic(float halfWidth, float halfHeight, float nearClip, float farClip);
};

/// The 3x3 matrix that carries normals of a mesh under `rotation` and `scale`: R * S^-1 (column-
/// major); a zero scale axis flattens that axis' normals to 0.
std::array<float, 9> normalMatrix(platform::Quat rotation, platform::Vec3 scale);

} // namespace engine::render
