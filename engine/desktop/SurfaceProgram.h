// The surface shader of one quality variant, with its uniforms looked up once.
#pragma once

#include "engine/desktop/SceneShaders.h"
#include "engine/desktop/ShaderProgram.h"
#include "engine/render/Matrix4.h"
#include "platform/Math.h"
#include "platform/Resources.h"

#include <array>
#include <memory>
#include <string>

namespace engine::desktop {

/// The material a draw call shows; the program skips the uniforms that did not change.
struct SurfaceMaterial {
    platform::Color color;
    GLuint texture = 0;
    bool unlit = false;
    float tiling = 0.0f;
    bool operator==(const SurfaceMaterial&) const = default;
};

/// Owns the program; make, use and destroy it with its GL context current.
class SurfaceProgram {
public:
    /// nullptr and one line in `error` when the variant does not build.
    static std::unique_ptr<SurfaceProgram> build(const std::string& header, const shaders::SurfaceVariant& variant,
                                                 std::string& error);
    /// Whether build() of `variant` would link a binary kept from an earlier start.
    static bool kept(const std::string& header, const shaders::SurfaceVariant& variant);

    const ShaderProgram& program() const { return *program_; }
    const shaders::SurfaceVariant& variant() const { return variant_; }
    /// Starts a frame: binds the program and forgets the material last set. `blank` is bound for
    /// materials without a texture (see TextureCache::blank).
    void use(GLuint blank);
    void setModel(const render::Matrix4& model, const std::array<float, 9>& normal) const;
    void setMaterial(const SurfaceMaterial& material);

    struct Uniforms {
        GLint model = -1, normal = -1, viewProjection = -1;
        GLint color = -1, textured = -1, unlit = -1, tiling = -1;
        GLint ambient = -1, sunDirection = -1, sunColor = -1;
        GLint fog = -1, fogColor = -1, fogRange = -1;
        GLint lightCount = -1, lightPosition = -1, lightColor = -1, lightReach = -1;
        GLint shadowMatrix = -1, blobs = -1;
    };
    const Uniforms& uniforms() const { return u_; }

private:
    SurfaceProgram(std::unique_ptr<ShaderProgram> program, const shaders::SurfaceVariant& variant);

    std::unique_ptr<ShaderProgram> program_;
    shaders::SurfaceVariant variant_;
    Uniforms u_;
    SurfaceMaterial last_;
    GLuint blank_ = 0;
    bool materialSet_ = false;
};

} // namespace engine::desktop
