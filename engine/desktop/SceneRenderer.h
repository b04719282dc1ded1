// Draws the render scene with OpenGL: meshes in their colours and textures, lights, ambient light and fog.
#pragma once

#include "engine/desktop/GlBatch.h"
#include "engine/desktop/GlMesh.h"
#include "engine/desktop/MultisampleTarget.h"
#include "engine/desktop/ShaderProgram.h"
#include "engine/desktop/TextureCache.h"
#include "engine/render/Matrix4.h"
#include "engine/render/RenderScene.h"

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace engine::desktop {

/// What a quality level changes in drawing.
struct RenderQuality {
    int samples = 4;    ///< multisampling per pixel; 0 draws straight to the window
    int maxLights = 8;  ///< lights used, in the order they first ran (the shader takes 8)
};

/// Owns the scene shader, the built-in and catalogue meshes and the static batches on the GPU.
/// Make, use and destroy it with its GL context current.
class SceneRenderer {
public:
    /// nullptr and one line in `error` when the shader does not build.
    static std::unique_ptr<SceneRenderer> create(const std::string& shaderHeader, std::string& error);

    /// Clears the `width` x `height` pixel window framebuffer and draws every running mesh
    /// renderer from the active camera, or from a default view of the origin when there is none;
    /// a renderer's texture, when it has one that loads, multiplies its colour. Static batches
    /// are merged when first seen and drawn per material. Leaves the window's framebuffer bound.
    void draw(const render::RenderScene& scene, int width, int height, TextureCache& textures,
              const RenderQuality& quality);
    /// GL draw calls the last draw() made for meshes (particles not counted).
    std::size_t drawCalls() const { return drawCalls_; }

private:
    explicit SceneRenderer(std::unique_ptr<ShaderProgram> program);
    void drawParticles(const render::RenderScene& scene, platform::Vec3 eye, GLint model, GLint normal,
                       GLint color) const;
    void setLights(const render::RenderScene& scene, int maxLights);
    /// Sets up the program for a frame: camera, lights, ambient light and fog.
    void setFrame(const render::RenderScene& scene, const render::Matrix4& viewProjection, platform::Vec3 eye,
                  const platform::Color& clear, int maxLights);
    /// Makes GPU batches of new static batches and drops those whose batch is gone.
    void syncBatches(const render::RenderScene& scene);
    void drawMeshes(const render::RenderScene& scene, bool culled, TextureCache& textures);
    void drawBatches(const render::RenderScene& scene, bool culled, TextureCache& textures);
    const GlMesh* meshOf(const render::MeshRendererComponent& renderer);
    void setFog(const render::RenderScene& scene, const platform::Color& clear);

    std::unique_ptr<ShaderProgram> program_;
    std::array<std::unique_ptr<GlMesh>, 5> meshes_;
    /// Keyed by the render scene's meshes, which outlive every frame that draws them.
    std::map<const render::LoadedMesh*, std::unique_ptr<GlMesh>> catalogueMeshes_;
    std::map<std::size_t, GlBatch> batches_;
    MultisampleTarget target_;
    std::size_t drawCalls_ = 0;
    GLint model_ = -1;
    GLint normal_ = -1;
    GLint color_ = -1;
    GLint textured_ = -1;
    GLint unlit_ = -1;
    struct LightUniforms {
        GLint position = -1;
        GLint color = -1;
        GLint range = -1;
    };
    /// One per light the shader takes.
    std::array<LightUniforms, 8> lightUniforms_;
};

} // namespace engine::desktop
