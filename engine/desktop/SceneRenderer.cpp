// Draws the render scene with OpenGL at the quality level asked for.
#include "engine/desktop/SceneRenderer.h"

#include "engine/desktop/SceneShaders.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/LightComponent.h"
#include "engine/render/LightSet.h"
#include "engine/render/MeshRendererComponent.h"
#include "platform/Object.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine::desktop {

namespace {

constexpr platform::Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
constexpr float degreesToRadians = 3.14159265f / 180.0f;
// Solid things nearer than this to the eye are drawn before the static batches.
constexpr float nearDistance = 30.0f;

bool seeThrough(const render::MeshRendererComponent& renderer) { return renderer.color().a < 0.999f; }

/// The sun's colour times its intensity; black without a sun.
platform::Color sunLightOf(const render::LightSet& lights) {
    const render::LightComponent* sun = lights.sun;
    if (!sun) return {0, 0, 0, 1};
    const platform::Color c = sun->color();
    const float k = sun->intensity();
    return {c.r * k, c.g * k, c.b * k, 1};
}

SurfaceMaterial materialOf(const render::MeshRendererComponent& r, TextureCache& textures) {
    return {r.color(), textures.get(r.texture()), r.unlit(), r.tiling()};
}

} // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::create(const std::string& shaderHeader, std::string& error,
                                                     const RenderQuality& first) {
    auto renderer = std::unique_ptr<SceneRenderer>(new SceneRenderer(shaderHeader));
    // The first quality's surface variant, or else the lowest, proves at start that the driver
    // takes these shaders; another one, and the shadow map's program, are built when a quality
    // first draws with them. Building the lowest only to drop it at the first frame cost a start
    // at another quality a program's compile. The first one's refusal is said once the game asks
    // for the build errors, as for a variant refused later.
    if (!renderer->surfaceFor(first)) {
        error = renderer->takeBuildError();
        return nullptr;
    }
    renderer->effects_ = EffectPasses::create(shaderHeader, error);
    if (!renderer->effects_) return nullptr;
    renderer->particles_ = ParticleRenderer::create(shaderHeader, error);
    if (!renderer->particles_) return nullptr;
    renderer->gloss_ = GlossPass::create(shaderHeader, error);
    if (!renderer->gloss_) return nullptr;
    return renderer;
}

SceneRenderer::SceneRenderer(std::string header) : header_(std::move(header)), lowest_(surfaceVariant(qualityLevels[0])) {
    using platform::MeshShape;
    for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Ramp}) {
        meshes_[static_cast<std::size_t>(shape)] = std::make_unique<GlMesh>(render::buildMesh(shape));
    }
}

SurfaceProgram* SceneRenderer::surfaceFor(const RenderQuality& quality) {
    shaders::SurfaceVariant variant = surfaceVariant(quality);
    // Every variant is the same source; one that this driver refused draws as the lowest.
    if (unbuildableSurfaces_.count(variant)) variant = lowest_;
    if (surface_ && surfaceVariant_ == variant) return surface_.get();
    // Only the variant in use is kept: a program holds a megabyte or two of the driver's memory.
    // The one before goes first, so that the new one takes its place; it is built again if the
    // player sets that quality back.
    surface_.reset();
    std::string error;
    surface_ = SurfaceProgram::build(header_, variant, error);
    if (!surface_ && variant != lowest_) {
        unbuildableSurfaces_.insert(variant);
        buildError_ = error;
        variant = lowest_;
        surface_ = SurfaceProgram::build(header_, variant, error);
    }
    if (!surface_) {
        unbuildableSurfaces_.insert(lowest_);
        buildError_ = error;
    }
    surfaceVariant_ = variant;
    return surface_.get();
}

const ShaderProgram* SceneRenderer::depthProgram() {
    if (!depth_ && !depthTried_) {
        depthTried_ = true;
        std::string error;
        depth_ = ShaderProgram::build(header_, shaders::depthVertex, shaders::depthFragment, error);
        if (!depth_) buildError_ = error;
    }
    return depth_.get();
}

FrameView SceneRenderer::frameView(const render::RenderScene& scene, float aspect) const {
    FrameView view;
    view.aspect = aspect;
    const render::CameraComponent* camera = scene.activeCamera();
    if (camera) {
        const platform::Object& object = camera->object();
        view.eye = object.position();
        view.forward = object.rotation() * platform::Vec3::forward();
        view.right = object.rotation() * platform::Vec3::right();
        view.up = object.rotation() * platform::Vec3::up();
        view.tanHalfHeight = std::tan(camera->fieldOfView() * 0.5f * degreesToRadians);
        view.viewProjection = camera->viewProjection(aspect);
    } else {
        view.eye = {0.0f, 8.0f, -12.0f};
        view.forward = (platform::Vec3{} - view.eye).normalized();
        view.right = platform::Vec3::up().cross(view.forward).normalized();
        view.up = view.forward.cross(view.right);
        view.tanHalfHeight = std::tan(30.0f * degreesToRadians);
        view.viewProjection = render::Matrix4::perspective(60.0f, aspect, 0.3f, 1000.0f) *
                              render::Matrix4::lookAt(view.eye, platform::Vec3{}, platform::Vec3::up());
    }
    // Fogged scenes fade to the fog colour, and so does the sky's horizon.
    view.horizon = scene.fog() ? scene.fogColor() : backgroundColor;
    view.seconds = std::chrono::duration<float>(std::chrono::steady_clock::now().time_since_epoch()).count();
    view.seconds = std::fmod(view.seconds, 10000.0f);
    return view;
}

void SceneRenderer::setLights(SurfaceProgram& program, const render::LightSet& lights, platform::Vec3 eye) const {
    std::array<float, 4 * shaders::maxPointLights> positions{};
    std::array<float, 3 * shaders::maxPointLights> colors{};
    std::array<float, shaders::maxPointLights> reaches{};
    const int slots = shaders::lightSlots(program.variant());
    const std::size_t count = std::min(lights.others.size(), static_cast<std::size_t>(slots));
    // The first light is lit per pixel even where the others are per vertex: the nearest point
    // light, the ball's own as the camera follows it, whose small pool on a big floor face
    // falls between the face's corners.
    std::array<render::FrameLight, shaders::maxPointLights> ordered{};
    const auto last = std::copy_n(lights.others.begin(), count, ordered.begin());
    const auto distance = [&](const render::FrameLight& l) { return l.point ? (l.at - eye).sqrLength() : 1e30f; };
    const auto nearest = std::min_element(ordered.begin(), last, [&](const auto& a, const auto& b) {
        return distance(a) < distance(b);
    });
    if (nearest != last) std::iter_swap(ordered.begin(), nearest);
    for (std::size_t c = 0; c < count; ++c) {
        const render::FrameLight& light = ordered[c];
        positions[c * 4] = light.at.x, positions[c * 4 + 1] = light.at.y, positions[c * 4 + 2] = light.at.z;
        positions[c * 4 + 3] = light.point ? 1.0f : 0.0f;
        colors[c * 3] = light.color.r, colors[c * 3 + 1] = light.color.g, colors[c * 3 + 2] = light.color.b;
        // A point light of no range reaches nothing.
        reaches[c] = !light.point ? 0.0f : light.range > 0.0f ? 1.0f / (light.range * light.range) : 1e12f;
    }
    const auto& u = program.uniforms();
    glUniform1i(u.lightCount, static_cast<GLint>(count));
    glUniform4fv(u.lightPosition, slots, positions.data());
    glUniform3fv(u.lightColor, slots, colors.data());
    glUniform1fv(u.lightReach, slots, reaches.data());
    const render::LightComponent* sun = lights.sun;
    const platform::Vec3 toward = sun ? -sun->object().forward() : platform::Vec3::up();
    const platform::Color sc = sunLightOf(lights);
    glUniform3f(u.sunDirection, toward.x, toward.y, toward.z);
    glUniform3f(u.sunColor, sc.r, sc.g, sc.b);
}

void SceneRenderer::setFrame(SurfaceProgram& program, const render::RenderScene& scene, const FrameView& view,
                             const render::LightSet& lights, bool shadowed) const {
    const auto& u = program.uniforms();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, view.viewProjection.m.data());
    const platform::Color a = scene.ambientLight();
    glUniform3f(u.ambient, a.r, a.g, a.b);
    glUniform1i(u.fog, scene.fog() ? 1 : 0);
    glUniform3f(u.fogColor, view.horizon.r, view.horizon.g, view.horizon.b);
    glUniform2fv(u.fogRange, 1, shaders::fogRange(scene.fogStartDistance(), scene.fogEndDistance()).data());
    setLights(program, lights, view.eye);
    if (program.variant().shadowMap) {
        // Without a map this frame (no sun), a lookup far outside it reads as lit.
        render::Matrix4 none;
        none.m = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, -1.0f, 1.0f};
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, (shadowed ? shadowMap_.lookup() : none).m.data());
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
        glActiveTexture(GL_TEXTURE0);
        return;
    }
    std::array<float, 4 * shaders::maxBlobs> blobs{};
    std::size_t n = 0;
    for (const render::MeshRendererComponent* r : scene.meshRenderers()) {
        if (!r->blobShadow() || n == shaders::maxBlobs) continue;
        const platform::Vec3 p = r->boundsCenter();
        blobs[n * 4] = p.x, blobs[n * 4 + 1] = p.y, blobs[n * 4 + 2] = p.z;
        const float radius = r->boundsRadius() * 0.9f;
        blobs[n * 4 + 3] = radius > 0.0f ? 1.0f / (radius * radius) : 0.0f;
        ++n;
    }
    glUniform4fv(u.blobs, shaders::maxBlobs, blobs.data());
}

void SceneRenderer::draw(const render::RenderScene& scene, int width, int height, TextureCache& textures,
                         const RenderQuality& quality) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    FrameView view = frameView(scene, aspect);
    const render::LightSet lights = render::LightSet::gather(scene, quality.maxLights);
    if (const render::LightComponent* sun = lights.sun) {
        view.towardSun = -sun->object().forward();
        view.sunColor = sun->color();
    }
    const bool culled = scene.activeCamera() != nullptr;
    textures.setFiltering(quality.trilinear, quality.anisotropy);
    drawCalls_ = 0;
    handed_.reset();
    const bool shadows = quality.shadowMapSize > 0 && lights.sun;
    if (shadows) shadowMap_.box().place(quality.shadowMapSize, shadowFocus(view), view.towardSun);
    syncBatches(scene, culled, shadows ? &shadowMap_.box() : nullptr);
    beginSolids();
    const bool shadowed = shadows && drawShadowMap(scene, quality.shadowMapSize);
    if (!shadowed) shadowMap_.skip();

    target_.bind(width, height, quality.samples, quality.smoothEdges, quality.renderScale);
    glClearColor(view.horizon.r, view.horizon.g, view.horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SurfaceProgram* surface = surfaceFor(quality);
    if (!surface) {
        // Nothing but the sky's colour, and the UI over it, where this driver builds no surface at all.
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        target_.finish(nullptr);
        return;
    }
    SurfaceProgram& program = *surface;
    program.use(textures.blank());
    setFrame(program, scene, view, lights, shadowed);
    sortRenderers(scene, culled, view.eye);
    // Near things first, then the batched course, then far and huge backdrops: what is hidden
    // behind something drawn already is never shaded.
    const auto firstFar = std::partition_point(solid_.begin(), solid_.end(), [&](const render::MeshRendererComponent* r) {
        return (r->boundsCenter() - view.eye).sqrLength() < nearDistance * nearDistance;
    });
    // Pointer and count: the browser's standard library has no span from an iterator pair.
    const std::span<const render::MeshRendererComponent* const> all(solid_.data(), solid_.size());
    const std::size_t near = static_cast<std::size_t>(firstFar - solid_.begin());
    drawMeshes(program, all.first(near), textures);
    drawBatches(program, scene, culled, false, textures);
    drawMeshes(program, all.subspan(near), textures);
    drawGloss(scene, culled, view, sunLightOf(lights), shadowed);
    effects_->drawSky(scene.sky(), view, textures);

    // The program keeps the frame's uniforms through the sky's pass; only the binding is back.
    program.use(textures.blank());
    beginSeeThrough();
    std::reverse(seeThrough_.begin(), seeThrough_.end());
    drawBatches(program, scene, culled, true, textures);
    drawMeshes(program, seeThrough_, textures);
    endSeeThrough();
    drawCalls_ += particles_->draw(scene, view);
    effects_->drawGlows(scene, view, textures);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    const ScreenPass* pass = windowPass(quality);
    // Without its program a scene in a texture still reaches the window, by a blit, here.
    const std::optional<SceneTarget::Picture> picture = pass ? target_.handOver() : std::nullopt;
    if (picture) {
        handed_ = HandedScene{*picture, pass};
    } else {
        target_.finish(pass);
    }
    glUseProgram(0);
}

void SceneRenderer::beginSolids() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // World axes turn the other way from GL's camera space, so the outward faces arrive clockwise.
    glFrontFace(GL_CW);
}

void SceneRenderer::beginSeeThrough() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

void SceneRenderer::endSeeThrough() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::warmUpWith(std::unique_ptr<DrawWarmUp> warmUp) { warmUp_ = std::move(warmUp); }

void SceneRenderer::waitForWarmUp(const render::RenderScene& scene, const UiRenderer* ui) {
    if (!warmUp_) return;
    if (!firstWaited_) {
        firstWaited_ = true;
        warmUp_->waitForFirstFrame(scene.sky(), ui);
    } else if (warmUp_->finished()) {
        // Its contexts hold memory of their own.
        warmUp_.reset();
    }
}

const ScreenPass* SceneRenderer::windowPass(const RenderQuality& quality) { return effects_->windowPass(quality); }

platform::Vec3 SceneRenderer::shadowFocus(const FrameView& view) {
    // The box covers the ground from under the camera to well ahead of it.
    return view.eye + view.forward * (ShadowBox::reach * 0.8f);
}

std::string SceneRenderer::takeBuildError() { return std::exchange(buildError_, {}); }

bool SceneRenderer::castsInto(const render::MeshRendererComponent& renderer, const ShadowBox& box) {
    return renderer.hasMesh() && !renderer.unlit() && !seeThrough(renderer) &&
           box.reaches(renderer.boundsCenter(), renderer.boundsRadius());
}

bool SceneRenderer::drawShadowMap(const render::RenderScene& scene, int size) {
    const ShaderProgram* depth = depthProgram();
    // A map drawn ahead is for the same camera over the same batches. The camera is held by its
    // handle: a new scene's camera may be made where the last one was.
    platform::Object* camera = scene.activeCamera() ? &scene.activeCamera()->object() : nullptr;
    if (shadowCamera_.get() != camera || shadowBatches_ != batchesMade_) {
        shadowCamera_ = camera;
        shadowBatches_ = batchesMade_;
        ++shadowRun_;
    }
    if (!depth || !shadowMap_.begin(size, shadowRun_)) return false;
    // Batched things that moved or changed since merging cast as they are now, as do the others.
    casters_.begin();
    const auto add = [&](const render::MeshRendererComponent& renderer) {
        if (!castsInto(renderer, shadowMap_.box())) return;
        const platform::Object& object = renderer.object();
        casters_.add(&renderer, meshOf(renderer),
                     render::Matrix4::model(object.position(), object.rotation(), object.lossyScale()));
    };
    for (const render::MeshRendererComponent* renderer : scene.meshRenderers()) {
        if (renderer->staticBatch() == 0) add(*renderer);
    }
    for (const render::MeshRendererComponent* renderer : unclaimedBatchParts_) add(*renderer);
    casters_.end();

    glUseProgram(depth->id());
    glUniformMatrix4fv(depth->uniform("uViewProjection"), 1, GL_FALSE, shadowMap_.box().lightViewProjection().m.data());
    const GLint model = depth->uniform("uModel");
    const auto drawAll = [&](bool ahead) {
        for (const ShadowCasters::Caster& caster : casters_.casters()) {
            glUniformMatrix4fv(model, 1, GL_FALSE, (ahead ? caster.next : caster.now).m.data());
            static_cast<const GlMesh*>(caster.mesh)->draw();
            ++drawCalls_;
        }
        const render::Matrix4 identity;
        glUniformMatrix4fv(model, 1, GL_FALSE, identity.m.data());
        for (auto& [id, batch] : batches_) {
            drawCalls_ += batch.draw(ShadowPass, [](const render::BatchGroup& group) {
                return !group.unlit && group.color.a >= 0.999f;
            }, nullptr);
        }
    };
    // Back faces into the map: the lit faces then never shade themselves.
    glCullFace(GL_FRONT);
    if (shadowMap_.needsOwn()) {
        shadowMap_.beginOwn();
        drawAll(false);
    }
    shadowMap_.beginAhead();
    drawAll(true);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void SceneRenderer::syncBatches(const render::RenderScene& scene, bool culled, const ShadowBox* shadowBox) {
    // A batch whose root is gone (the scene ended) may stay listed until the next one is made.
    const std::size_t erased = std::erase_if(batches_, [&](const auto& entry) {
        return std::none_of(scene.staticBatches().begin(), scene.staticBatches().end(),
                            [&](const render::StaticBatch& b) { return b.id == entry.first && b.root; });
    });
    bool made = false;
    for (const render::StaticBatch& batch : scene.staticBatches()) {
        if (batch.root && !batches_.contains(batch.id)) made = batches_.try_emplace(batch.id, batch).second || made;
    }
    if (erased > 0 || made) ++batchesMade_;
    for (auto& [id, batch] : batches_) batch.beginFrame();
    // Claimed before any pass, so that the shadow map and the view draw the same parts.
    // A part off the screen costs its vertices all the same; one out of the shadow's box too.
    for (const render::MeshRendererComponent* renderer : scene.meshRenderers()) {
        if (!renderer->hasMesh() || renderer->staticBatch() == 0) continue;
        const auto batch = batches_.find(renderer->staticBatch());
        const bool casts = shadowBox && castsInto(*renderer, *shadowBox);
        const char passes = static_cast<char>((!culled || scene.sees(*renderer) ? ViewPass : 0) | (casts ? ShadowPass : 0));
        if (batch == batches_.end() || !batch->second.claim(*renderer, passes)) unclaimedBatchParts_.push_back(renderer);
    }
}

const GlMesh* SceneRenderer::meshOf(const render::MeshRendererComponent& renderer) {
    const render::LoadedMesh* loaded = renderer.catalogueMesh();
    if (!loaded) return meshes_[static_cast<std::size_t>(renderer.mesh())].get();
    auto& mesh = catalogueMeshes_[loaded];
    if (!mesh) mesh = std::make_unique<GlMesh>(loaded->data);
    return mesh.get();
}

void SceneRenderer::sortRenderers(const render::RenderScene& scene, bool culled, platform::Vec3 eye) {
    solid_.clear();
    seeThrough_.clear();
    const auto add = [&](const render::MeshRendererComponent* renderer) {
        if (culled && !renderer->isVisible()) return;
        (seeThrough(*renderer) ? seeThrough_ : solid_).push_back(renderer);
    };
    for (const render::MeshRendererComponent* renderer : scene.meshRenderers()) {
        if (renderer->hasMesh() && renderer->staticBatch() == 0) add(renderer);
    }
    for (const render::MeshRendererComponent* renderer : unclaimedBatchParts_) add(renderer);
    unclaimedBatchParts_.clear();
    const auto nearer = [&](const render::MeshRendererComponent* a, const render::MeshRendererComponent* b) {
        return (a->boundsCenter() - eye).sqrLength() < (b->boundsCenter() - eye).sqrLength();
    };
    std::sort(solid_.begin(), solid_.end(), nearer);
    std::sort(seeThrough_.begin(), seeThrough_.end(), nearer);
}

void SceneRenderer::drawMeshes(SurfaceProgram& program,
                               std::span<const render::MeshRendererComponent* const> renderers,
                               TextureCache& textures) {
    for (const render::MeshRendererComponent* renderer : renderers) {
        const platform::Object& object = renderer->object();
        const platform::Vec3 scale = object.lossyScale();
        program.setModel(render::Matrix4::model(object.position(), object.rotation(), scale),
                         render::normalMatrix(object.rotation(), scale));
        program.setMaterial(materialOf(*renderer, textures));
        meshOf(*renderer)->draw();
        ++drawCalls_;
    }
}

void SceneRenderer::drawGloss(const render::RenderScene& scene, bool culled, const FrameView& view,
                              platform::Color sunLight, bool shadowed) {
    const GlossPass::Shadow shadow =
        shadowed ? GlossPass::Shadow{shadowMap_.texture(), shadowMap_.lookup()} : GlossPass::Shadow{};
    bool begun = false;
    const auto begin = [&] {
        if (!begun) gloss_->begin(scene, view, sunLight, shadow);
        begun = true;
    };
    for (const render::MeshRendererComponent* renderer : solid_) {
        if (renderer->gloss() <= 0.0f || renderer->unlit()) continue;
        begin();
        const platform::Object& object = renderer->object();
        const platform::Vec3 scale = object.lossyScale();
        gloss_->setModel(render::Matrix4::model(object.position(), object.rotation(), scale),
                         render::normalMatrix(object.rotation(), scale));
        gloss_->setGloss(renderer->gloss());
        meshOf(*renderer)->draw();
        ++drawCalls_;
    }
    constexpr std::array<float, 9> unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const auto wanted = [](const render::BatchGroup& group) {
        return group.gloss > 0.0f && !group.unlit && group.color.a >= 0.999f;
    };
    const auto setGloss = [&](const render::BatchGroup& group) {
        begin();
        gloss_->setModel(render::Matrix4{}, unit);
        gloss_->setGloss(group.gloss);
    };
    for (const render::StaticBatch& batch : scene.staticBatches()) {
        if (culled && !batch.seen) continue;
        const auto it = batches_.find(batch.id);
        if (it != batches_.end()) drawCalls_ += it->second.draw(ViewPass, wanted, setGloss);
    }
    if (begun) gloss_->end();
}

void SceneRenderer::drawBatches(SurfaceProgram& program, const render::RenderScene& scene, bool culled,
                                bool seeThroughPass, TextureCache& textures) {
    // Merged vertices are already in world space.
    constexpr std::array<float, 9> unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
    program.setModel(render::Matrix4{}, unit);
    const auto wanted = [&](const render::BatchGroup& group) { return (group.color.a < 0.999f) == seeThroughPass; };
    const auto setMaterial = [&](const render::BatchGroup& group) {
        program.setMaterial({group.color, textures.get(group.texture), group.unlit, group.tiling});
    };
    for (const render::StaticBatch& batch : scene.staticBatches()) {
        if (culled && !batch.seen) continue;
        const auto it = batches_.find(batch.id);
        if (it != batches_.end()) drawCalls_ += it->second.draw(ViewPass, wanted, setMaterial);
    }
}

} // namespace engine::desktop
