// 4x4 matrices for placing meshes and cameras.
#include "engine/render/Matrix4.h"

#include <cmath>

namespace engine::render {

namespace {

// Builds the matrices that place meshes, aim cameras and project to clip space. view and lookAt
// each work out a right, up and forward axis and share viewFromAxes for the rest; a projection
// multiplied on the left of a view leads from world to clip space. Both projections map the near
// distance to depth -1 and the far one to 1, after the division by w.
constexpr float degreesToRadians = 3.14159265358979f / 180.0f;

// A scale of 0 has no inverse; answering 0 keeps infinities out of the normals.
float inverseOrZero(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }

// Camera space has the camera's right as +X, its up as +Y and its view along -Z.
Matrix4 viewFromAxes(platform::Vec3 position, platform::Vec3 right, platform::Vec3 up, platform::Vec3 forward) {
    const platform::Vec3 rows[3] = {right, up, -forward};
    Matrix4 out;
    for (int r = 0; r < 3; ++r) {
        out.at(r, 0) = rows[r].x;
        out.at(r, 1) = rows[r].y;
        out.at(r, 2) = rows[r].z;
        // Moves the camera's own position to the origin. With forward along +Z and the camera at z
        // = 5, this is 5 in the last row, so a point at z = 8 lands at -8 + 5 = -3, three units in
        // front.
        out.at(r, 3) = -rows[r].dot(position);
    }
    return out;
}

} // namespace

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += at(r, k) * o.at(k, c);
            out.at(r, c) = sum;
        }
    }
    return out;
}

std::array<float, 4> Matrix4::transform(platform::Vec3 p) const {
    std::array<float, 4> out{};
    for (int r = 0; r < 4; ++r) {
        out[static_cast<std::size_t>(r)] = at(r, 0) * p.x + at(r, 1) * p.y + at(r, 2) * p.z + at(r, 3);
    }
    return out;
}

Matrix4 Matrix4::model(platform::Vec3 position, platform::Quat rotation, platform::Vec3 scale) {
    // Each column is where a scaled unit axis ends up after rotation. The bottom row stays 0 0 0
    // 1, so transform gives w = 1 and needs no division.
    const platform::Vec3 axes[3] = {rotation * platform::Vec3{scale.x, 0, 0}, rotation * platform::Vec3{0, scale.y, 0},
                                    rotation * platform::Vec3{0, 0, scale.z}};
    Matrix4 out;
    for (int c = 0; c < 3; ++c) {
        out.at(0, c) = axes[c].x;
        out.at(1, c) = axes[c].y;
        out.at(2, c) = axes[c].z;
    }
    out.at(0, 3) = position.x;
    out.at(1, 3) = position.y;
    out.at(2, 3) = position.z;
    return out;
}

Matrix4 Matrix4::view(platform::Vec3 position, platform::Quat rotation) {
    return viewFromAxes(position, rotation * platform::Vec3::right(), rotation * platform::Vec3::up(),
                        rotation * platform::Vec3::forward());
}

Matrix4 Matrix4::lookAt(platform::Vec3 eye, platform::Vec3 target, platform::Vec3 up) {
    const platform::Vec3 forward = (target - eye).normalized();
    // Our axes turn so that right x up = forward, hence right = up x forward.
    const platform::Vec3 right = up.cross(forward).normalized();
    // Up is derived afresh at right angles to the other two axes, which is why the `up` passed in
    // may be rough.
    return viewFromAxes(eye, right, forward.cross(right), forward);
}

Matrix4 Matrix4::perspective(float fovDegrees, float aspect, float nearClip, float farClip) {
    // The scale that puts the edge of the view at 1: a 90 degree field gives 1 / tan(45) = 1.
    const float f = 1.0f / std::tan(fovDegrees * 0.5f * degreesToRadians);
    Matrix4 out;
    // The identity's 1 in the last corner has to go, since w must come from -z alone, the distance
    // in front of the camera.
    out.m.fill(0.0f);
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    out.at(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    out.at(2, 3) = 2.0f * farClip * nearClip / (nearClip - farClip);
    out.at(3, 2) = -1.0f;
    return out;
}

Matrix4 Matrix4::orthographic(float halfWidth, float halfHeight, float nearClip, float farClip) {
    Matrix4 out;
    out.at(0, 0) = 1.0f / halfWidth;
    out.at(1, 1) = 1.0f / halfHeight;
    // With near 1 and far 11 the two depth terms are -0.2 and -1.2, so z = -1 gives -1 and z = -11
    // gives 1.
    out.at(2, 2) = 2.0f / (nearClip - farClip);
    out.at(2, 3) = (farClip + nearClip) / (nearClip - farClip);
    return out;
}

// Inverse scale keeps normals at right angles to stretched surfaces: a scale of 2 along x halves
// their x part. The results are not unit length.
std::array<float, 9> normalMatrix(platform::Quat rotation, platform::Vec3 scale) {
    const platform::Vec3 columns[3] = {rotation * platform::Vec3{inverseOrZero(scale.x), 0, 0},
                                       rotation * platform::Vec3{0, inverseOrZero(scale.y), 0},
                                       rotation * platform::Vec3{0, 0, inverseOrZero(scale.z)}};
    std::array<float, 9> out{};
    for (std::size_t c = 0; c < 3; ++c) {
        out[c * 3 + 0] = columns[c].x;
        out[c * 3 + 1] = columns[c].y;
        out[c * 3 + 2] = columns[c].z;
    }
    return out;
}

} // namespace engine::render
