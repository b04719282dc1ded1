// Draws the render scene with OpenGL: meshes, static batches, lights, ambient light, fog and particle billboards.
#include "engine/desktop/SceneRenderer.h"

#include "engine/render/CameraComponent.h"
#include "engine/render/LightComponent.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshRendererComponent.h"
#include "engine/render/ParticleSystemComponent.h"
#include "platform/Object.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine::desktop {

namespace {

// Kept to what GLSL 3.30 core and GLSL ES 3.00 share; the version line comes from the window.
constexpr const char* vertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// uLightPosition.w is 0 for a directional light (xyz: where it shines) and 1 for a point light.
constexpr const char* fragmentSource = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform int uTextured;
uniform int uUnlit;
uniform sampler2D uTexture;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];
uniform vec3 uLightColor[8];
uniform float uLightRange[8];
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight;
        float reach = 1.0;
        if (uLightPosition[i].w == 0.0) {
            toLight = -normalize(uLightPosition[i].xyz);
        } else {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float r = clamp(length(d) / max(uLightRange[i], 0.0001), 0.0, 1.0);
            reach = (1.0 - r * r) * (1.0 - r * r);
            toLight = normalize(d);
        }
        light += uLightColor[i] * max(dot(n, toLight), 0.0) * reach;
    }
    vec4 surface = uTextured != 0 ? uColor * texture(uTexture, vUv) : uColor;
    vec3 color = surface.rgb * light;
    if (uUnlit != 0) {
        surface = uTextured != 0 ? texture(uTexture, vUv) : uColor;
        color = surface.rgb;
    }
    if (uFog != 0) {
        float distance = length(vWorld - uCameraPosition);
        float f = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, surface.a);
}
)";

constexpr platform::Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

void setColor3(GLint location, platform::Color c) { glUniform3f(location, c.r, c.g, c.b); }

} // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::create(const std::string& shaderHeader, std::string& error) {
    auto program = ShaderProgram::build(shaderHeader, vertexSource, fragmentSource, error);
    if (!program) return nullptr;
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(std::move(program)));
}

SceneRenderer::SceneRenderer(std::unique_ptr<ShaderProgram> program) : program_(std::move(program)) {
    using platform::MeshShape;
    for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Ramp}) {
        meshes_[static_cast<std::size_t>(shape)] = std::make_unique<GlMesh>(render::buildMesh(shape));
    }
    for (std::size_t i = 0; i < lightUniforms_.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "uLightPosition[%zu]", i);
        lightUniforms_[i].position = program_->uniform(name);
        std::snprintf(name, sizeof name, "uLightColor[%zu]", i);
        lightUniforms_[i].color = program_->uniform(name);
        std::snprintf(name, sizeof name, "uLightRange[%zu]", i);
        lightUniforms_[i].range = program_->uniform(name);
    }
    model_ = program_->uniform("uModel");
    normal_ = program_->uniform("uNormalMatrix");
    color_ = program_->uniform("uColor");
    textured_ = program_->uniform("uTextured");
    unlit_ = program_->uniform("uUnlit");
}

void SceneRenderer::setLights(const render::RenderScene& scene, int maxLights) {
    const auto& lights = scene.lights();
    const int count = std::min({static_cast<int>(lightUniforms_.size()), maxLights, static_cast<int>(lights.size())});
    glUniform1i(program_->uniform("uLightCount"), count);
    for (int i = 0; i < count; ++i) {
        const render::LightComponent& light = *lights[static_cast<std::size_t>(i)];
        const LightUniforms& u = lightUniforms_[static_cast<std::size_t>(i)];
        const bool point = light.kind() == platform::LightKind::Point;
        const platform::Vec3 at = point ? light.object().position() : light.object().forward();
        glUniform4f(u.position, at.x, at.y, at.z, point ? 1.0f : 0.0f);
        const platform::Color c = light.color();
        const float k = light.intensity();
        glUniform3f(u.color, c.r * k, c.g * k, c.b * k);
        glUniform1f(u.range, light.range());
    }
}

void SceneRenderer::setFog(const render::RenderScene& scene, const platform::Color& clear) {
    glUniform1i(program_->uniform("uFog"), scene.fog() ? 1 : 0);
    setColor3(program_->uniform("uFogColor"), scene.fog() ? scene.fogColor() : clear);
    glUniform2f(program_->uniform("uFogRange"), scene.fogStartDistance(), scene.fogEndDistance());
}

void SceneRenderer::setFrame(const render::RenderScene& scene, const render::Matrix4& viewProjection,
                             platform::Vec3 eye, const platform::Color& clear, int maxLights) {
    glUseProgram(program_->id());
    glUniformMatrix4fv(program_->uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(program_->uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    setColor3(program_->uniform("uAmbient"), scene.ambientLight());
    setLights(scene, maxLights);
    setFog(scene, clear);
    glUniform1i(program_->uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::draw(const render::RenderScene& scene, int width, int height, TextureCache& textures,
                         const RenderQuality& quality) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const render::CameraComponent* camera = scene.activeCamera();
    const platform::Vec3 eye = camera ? camera->object().position() : platform::Vec3{0.0f, 8.0f, -12.0f};
    const render::Matrix4 viewProjection =
        camera ? camera->viewProjection(aspect)
               : render::Matrix4::perspective(60.0f, aspect, 0.3f, 1000.0f) *
                     render::Matrix4::lookAt(eye, platform::Vec3{}, platform::Vec3::up());
    // Fogged scenes clear to the fog colour so that far meshes melt into the background.
    const platform::Color clear = scene.fog() ? scene.fogColor() : backgroundColor;

    target_.bind(width, height, quality.samples);
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // World axes turn the other way from GL's camera space, so the outward faces arrive clockwise.
    glFrontFace(GL_CW);
    setFrame(scene, viewProjection, eye, clear, quality.maxLights);
    drawCalls_ = 0;
    syncBatches(scene);
    // Visibility comes from the same camera and aspect just before drawing; with no camera it
    // was not worked out, and everything is drawn.
    drawMeshes(scene, camera != nullptr, textures);
    drawBatches(scene, camera != nullptr, textures);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUniform1i(textured_, 0);
    glUniform1i(unlit_, 0);
    drawParticles(scene, eye, model_, normal_, color_);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    target_.resolve();
}

void SceneRenderer::syncBatches(const render::RenderScene& scene) {
    // A batch whose root is gone (the scene ended) may stay listed until the next one is made.
    std::erase_if(batches_, [&](const auto& entry) {
        return std::none_of(scene.staticBatches().begin(), scene.staticBatches().end(),
                            [&](const render::StaticBatch& b) { return b.id == entry.first && b.root; });
    });
    for (const render::StaticBatch& batch : scene.staticBatches()) {
        if (batch.root && !batches_.contains(batch.id)) batches_.try_emplace(batch.id, batch);
    }
    for (auto& [id, batch] : batches_) batch.beginFrame();
}

const GlMesh* SceneRenderer::meshOf(const render::MeshRendererComponent& renderer) {
    const render::LoadedMesh* loaded = renderer.catalogueMesh();
    if (!loaded) return meshes_[static_cast<std::size_t>(renderer.mesh())].get();
    auto& mesh = catalogueMeshes_[loaded];
    if (!mesh) mesh = std::make_unique<GlMesh>(loaded->data);
    return mesh.get();
}

void SceneRenderer::drawMeshes(const render::RenderScene& scene, bool culled, TextureCache& textures) {
    for (const render::MeshRendererComponent* renderer : scene.meshRenderers()) {
        if (!renderer->hasMesh()) continue;
        if (renderer->staticBatch() != 0) {
            const auto batch = batches_.find(renderer->staticBatch());
            if (batch != batches_.end() && batch->second.claim(*renderer)) continue;
        }
        if (culled && !renderer->isVisible()) continue;
        const platform::Object& object = renderer->object();
        const platform::Vec3 scale = object.lossyScale();
        glUniformMatrix4fv(model_, 1, GL_FALSE, render::Matrix4::model(object.position(), object.rotation(), scale).m.data());
        glUniformMatrix3fv(normal_, 1, GL_FALSE, render::normalMatrix(object.rotation(), scale).data());
        const platform::Color c = renderer->color();
        glUniform4f(color_, c.r, c.g, c.b, c.a);
        const GLuint texture = textures.get(renderer->texture());
        glUniform1i(textured_, texture != 0 ? 1 : 0);
        glUniform1i(unlit_, renderer->unlit() ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, texture);
        meshOf(*renderer)->draw();
        ++drawCalls_;
    }
}

void SceneRenderer::drawBatches(const render::RenderScene& scene, bool culled, TextureCache& textures) {
    // Merged vertices are already in world space.
    const render::Matrix4 identity;
    constexpr std::array<float, 9> unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
    glUniformMatrix4fv(model_, 1, GL_FALSE, identity.m.data());
    glUniformMatrix3fv(normal_, 1, GL_FALSE, unit.data());
    const auto setMaterial = [&](const render::BatchGroup& group) {
        glUniform4f(color_, group.color.r, group.color.g, group.color.b, group.color.a);
        const GLuint texture = textures.get(group.texture);
        glUniform1i(textured_, texture != 0 ? 1 : 0);
        glUniform1i(unlit_, group.unlit ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, texture);
    };
    for (const render::StaticBatch& batch : scene.staticBatches()) {
        if (culled && !batch.seen) continue;
        const auto it = batches_.find(batch.id);
        if (it != batches_.end()) drawCalls_ += it->second.draw(setMaterial);
    }
}

void SceneRenderer::drawParticles(const render::RenderScene& scene, platform::Vec3 eye, GLint model, GLint normal,
                                  GLint color) const {
    // Each playing system shows a fountain of small quads turned to the camera: a rising, widening
    // swirl whose particles shrink as they climb. It is only drawn, so wall-clock time drives it.
    constexpr int particlesPerSystem = 12;
    constexpr float goldenAngle = 2.39996f;
    const float seconds =
        std::chrono::duration<float>(std::chrono::steady_clock::now().time_since_epoch()).count();
    glDisable(GL_CULL_FACE);
    const GlMesh& quad = *meshes_[static_cast<std::size_t>(platform::MeshShape::Plane)];
    for (const render::ParticleSystemComponent* system : scene.particleSystems()) {
        if (system->isStopped()) continue;
        const platform::Vec3 origin = system->object().position();
        const platform::Color c = system->color();
        glUniform4f(color, c.r, c.g, c.b, c.a);
        for (int k = 0; k < particlesPerSystem; ++k) {
            const float phase = std::fmod(seconds * 0.5f + static_cast<float>(k) / particlesPerSystem, 1.0f);
            const float angle = goldenAngle * static_cast<float>(k) + seconds;
            const float radius = 0.4f * (0.3f + 0.7f * phase);
            const platform::Vec3 at = origin + platform::Vec3{std::cos(angle) * radius, phase * 1.5f,
                                                              std::sin(angle) * radius};
            // The quad faces up (+Y); turn it so that it faces the eye.
            const platform::Quat facing = platform::Quat::lookRotation(eye - at) *
                                          platform::Quat::angleAxis(90.0f, platform::Vec3::right());
            const float size = system->size() * (1.0f - 0.6f * phase);
            const platform::Vec3 scale{size, size, size};
            glUniformMatrix4fv(model, 1, GL_FALSE, render::Matrix4::model(at, facing, scale).m.data());
            glUniformMatrix3fv(normal, 1, GL_FALSE, render::normalMatrix(facing, scale).data());
            quad.draw();
        }
    }
    glEnable(GL_CULL_FACE);
}

} // namespace engine::desktop
