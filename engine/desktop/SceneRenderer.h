// Draws the render scene with OpenGL: meshes in their colours and textures, lights, ambient light and fog.
#pragma once

#include "engine/desktop/GlMesh.h"
#include "engine/desktop/ShaderProgram.h"
#include "engine/desktop/TextureCache.h"
#include "engine/render/RenderScene.h"

#include <array>
#include <memory>
#include <string>

namespace engine::desktop {

/// Owns the scene shader and the built-in meshes on the GPU. Make, use and destroy it with its
/// GL context current.
class SceneRenderer {
public:
    /// nullptr and one line in `error` when the shader does not build.
    static std::unique_ptr<SceneRenderer> create(const std::string& shaderHeader, std::string& error);

    /// Clears the `width` x `height` pixel framebuffer and draws every running mesh renderer
    /// from the active camera, or from a default view of the origin when there is none; a
    /// renderer's texture, when it has one that loads, multiplies its colour.
    void draw(const render::RenderScene& scene, int width, int height, TextureCache& textures);

private:
    explicit SceneRenderer(std::unique_ptr<ShaderProgram> program);
    void drawParticles(const render::RenderScene& scene, platform::Vec3 eye, GLint model, GLint normal,
                       GLint color) const;
    void setLights(const render::RenderScene& scene);
    void setFog(const render::RenderScene& scene, const platform::Color& clear);

    std::unique_ptr<ShaderProgram> program_;
    std::array<std::unique_ptr<GlMesh>, 5> meshes_;
    struct LightUniforms {
        GLint position = -1;
        GLint color = -1;
        GLint range = -1;
    };
    /// One per light the shader takes.
    std::array<LightUniforms, 8> lightUniforms_;
};

} // namespace engine::desktop
