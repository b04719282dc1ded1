// Building the software renderer's code for the first frame's draws on threads of their own.
#include "engine/desktop/DrawWarmUp.h"

#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/EffectPasses.h"
#include "engine/desktop/GlMesh.h"
#include "engine/desktop/GlossPass.h"
#include "engine/desktop/ParticleRenderer.h"
#include "engine/desktop/ProgramBinaries.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/SceneTarget.h"
#include "engine/desktop/SoftwareGl.h"
#include "engine/desktop/ShadowMap.h"
#include "engine/desktop/SurfaceProgram.h"
#include "engine/desktop/TextureCache.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/render/MeshGeometry.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine::desktop {

#if defined(__EMSCRIPTEN__)

// The browser has one thread for GL; its driver builds no code per draw.
std::unique_ptr<DrawWarmUp> DrawWarmUp::start(DesktopWindow&, const std::string&, const RenderQuality&) {
    return nullptr;
}
DrawWarmUp::~DrawWarmUp() = default;
void DrawWarmUp::waitForFirstFrame(const render::Sky&, const UiRenderer*) {}
bool DrawWarmUp::finished() { return true; }

#else

namespace {

/// Pixels across the warming targets: the code depends on their formats, not their size.
constexpr int targetSide = 8;

bool shaderCacheOff() {
    for (const char* name : {"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"}) {
        const char* value = std::getenv(name);
        if (!value) continue;
        const std::string_view v(value);
        if (v == "1" || v == "true" || v == "yes") return true;
    }
    return false;
}

/// Runs `draw` into a target of the kind the game draws the scene into at `quality`, in the
/// solid surfaces' state, and waits for it.
/// After a warming draw: the context's state as a job found it (the game thread's runs some), and
/// the draw done before what it drew into goes.
void endWarmDraw() {
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    glFinish();
}

void inSceneTarget(const RenderQuality& quality, const std::function<void()>& draw) {
    SceneTarget target;
    target.keepInTextures(drawsThroughTexture(quality));
    target.bind(targetSide, targetSide, quality.samples, quality.smoothEdges, quality.renderScale);
    SceneRenderer::beginSolids();
    draw();
    endWarmDraw();
}

void warmSurfaces(const std::string& header, const RenderQuality& quality, bool seeThrough) {
    std::string error;
    auto program = SurfaceProgram::build(header, surfaceVariant(quality), error);
    if (!program) return;
    // Textures of the kinds a frame binds: a loaded picture's, and where the variant reads the
    // sun's map, a depth texture that compares.
    const GLuint picture = TextureCache::makeBlank(quality.trilinear, quality.anisotropy);
    const GLuint map = ShadowMap::makeDepthTexture(1);
    glBindTexture(GL_TEXTURE_2D, 0);
    {
        const GlMesh mesh(render::buildMesh(platform::MeshShape::Box));
        inSceneTarget(quality, [&] {
            program->use(picture);
            if (program->variant().shadowMap) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, map);
                glActiveTexture(GL_TEXTURE0);
            }
            program->setMaterial({{1, 1, 1, 1}, picture, false, 1.0f});
            if (seeThrough) SceneRenderer::beginSeeThrough();
            mesh.draw();
            if (seeThrough) SceneRenderer::endSeeThrough();
        });
    }
    glDeleteTextures(1, &picture);
    glDeleteTextures(1, &map);
}

void warmShadowMap(const std::string& header) {
    std::string error;
    auto depth = ShaderProgram::build(header, shaders::depthVertex, shaders::depthFragment, error);
    if (!depth) return;
    ShadowMap map;
    const GlMesh mesh(render::buildMesh(platform::MeshShape::Box));
    if (!map.begin(targetSide, 1)) return;
    map.beginOwn();
    SceneRenderer::beginSolids();
    glCullFace(GL_FRONT);
    glUseProgram(depth->id());
    mesh.draw();
    glCullFace(GL_BACK);
    endWarmDraw();
}

void warmGloss(const std::string& header, const RenderQuality& quality) {
    std::string error;
    const auto gloss = GlossPass::create(header, error);
    if (!gloss) return;
    const GlMesh mesh(render::buildMesh(platform::MeshShape::Box));
    inSceneTarget(quality, [&] { gloss->warm(mesh); });
}

void warmGlows(const std::string& header, const RenderQuality& quality) {
    std::string error;
    const auto effects = EffectPasses::create(header, error);
    if (effects) inSceneTarget(quality, [&] { effects->warmGlow(); });
}

void warmSky(const std::string& header, const RenderQuality& quality, const shaders::SkyVariant& variant) {
    std::string error;
    const auto effects = EffectPasses::create(header, error);
    if (!effects) return;
    render::Sky sky;
    sky.stars = variant.stars ? 1.0f : 0.0f;
    sky.clouds = variant.clouds ? 1.0f : 0.0f;
    // The clouds are a loaded picture.
    const GLuint clouds = variant.clouds ? TextureCache::makeBlank(quality.trilinear, quality.anisotropy) : 0;
    glBindTexture(GL_TEXTURE_2D, 0);
    inSceneTarget(quality, [&] { effects->drawSky(sky, FrameView{}, clouds); });
    if (clouds) glDeleteTextures(1, &clouds);
}

void warmWindowPass(const std::string& header, const RenderQuality& quality, int width, int height) {
    std::string error;
    const auto effects = EffectPasses::create(header, error);
    const ScreenPass* pass = effects ? effects->windowPass(quality) : nullptr;
    if (!pass) return;
    // Made for its shape, which the scene's texture has at this window size.
    const SceneTarget::Shape shape = SceneTarget().shapeFor(width, height, quality.samples, quality.renderScale);
    GLuint empty = 0;
    glGenVertexArrays(1, &empty);
    SceneTarget::warmOnWindow(*pass, shape.width, shape.height, empty);
    glDeleteVertexArrays(1, &empty);
    glFinish();
}

void warmParticles(const std::string& header, const RenderQuality& quality) {
    std::string error;
    const auto particles = ParticleRenderer::create(header, error);
    if (particles) inSceneTarget(quality, [&] { particles->warm(); });
}

} // namespace

std::unique_ptr<DrawWarmUp> DrawWarmUp::start(DesktopWindow& window, const std::string& header,
                                              const RenderQuality& quality) {
    // Each thread holds some 7 MB of the driver's while it lasts; beyond four the first frame's
    // draws are fewer than the threads. Measured on a first start at 1280x720 (medians of 3 to 5),
    // the first frame without the warm-up and with it came after 610 and 500 ms at Low on 2 CPUs
    // (one thread beside the game thread's, which draws what that one has not begun), 760 and
    // 540 at Medium; on 5 CPUs after 520 and 360 ms at Low, 610 and 450 at Medium.
    const int cpus = allowedCpuCount();
    const int threads = std::min(cpus - 1, 4);
    if (threads < 1 || shaderCacheOff()) return nullptr;
    // The surfaces' program kept means an earlier start drew, and the shader cache has its code.
    if (SurfaceProgram::kept(header, surfaceVariant(quality))) return nullptr;
    auto warmUp = std::unique_ptr<DrawWarmUp>(new DrawWarmUp(window, header, quality));
    for (int n = 0; n < threads; ++n) {
        void* context = window.makeSharedContext();
        if (!context) break;
        warmUp->contexts_.push_back(context);
    }
    if (warmUp->contexts_.empty()) return nullptr;
    DrawWarmUp& w = *warmUp;
    const std::string& h = w.header_;
    const RenderQuality& q = w.quality_;
    // The dearest first.
    w.add([&h, &q] { warmSurfaces(h, q, false); }, true);
    w.add([&h, &q] { warmGloss(h, q); }, true);
    if (q.shadowMapSize > 0) w.add([&h] { warmShadowMap(h); }, true);
    w.add([&h, &q] { warmGlows(h, q); }, true);
    // The presenter's thread puts such a scene on the window; its own warm-up then finds the code.
    if (drawsThroughTexture(q)) {
        int width = 0, height = 0;
        window.drawableSize(width, height);
        w.add([&h, &q, width, height] { warmWindowPass(h, q, width, height); }, true);
    }
    w.add([&h, &q] { warmSurfaces(h, q, true); }, false);
    w.add([&h, &q] { warmParticles(h, q); }, false);
    for (void* context : w.contexts_) w.threads_.emplace_back([&w, context] { w.work(context); });
    return warmUp;
}

DrawWarmUp::DrawWarmUp(DesktopWindow& window, std::string header, const RenderQuality& quality)
    : window_(window), header_(std::move(header)), quality_(quality) {}

DrawWarmUp::~DrawWarmUp() {
    {
        // What has not started is dropped: the game is leaving, or every draw is warm.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        left_ -= static_cast<int>(firstJobs_.size() + laterJobs_.size());
        firstLeft_ -= static_cast<int>(firstJobs_.size());
        firstJobs_.clear();
        laterJobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    for (void* context : contexts_) SDL_GL_DeleteContext(context);
    for (ImDrawList* list : uiLists_) IM_DELETE(list);
    // The threads' compiles freed tens of megabytes in pools of their own that no frame reuses.
    returnFreedMemory();
}

void DrawWarmUp::add(std::function<void()> job, bool first) {
    {
        std::lock_guard lock(mutex_);
        (first ? firstJobs_ : laterJobs_).push_back(std::move(job));
        ++left_;
        if (first) ++firstLeft_;
    }
    wake_.notify_one();
}

void DrawWarmUp::waitForFirstFrame(const render::Sky& sky, const UiRenderer* ui) {
    // The sky is known once there is a scene; it and the UI are the first frame's last draws.
    add([this, variant = shaders::SkyVariant{sky.stars > 0.0f, sky.clouds > 0.0f}] {
        warmSky(header_, quality_, variant);
    }, true);
    if (ui) {
        ImDrawList* list = UiRenderer::onePixelList();
        uiLists_.push_back(list);
        add([ui, list] {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            ui->warm(list);
            glFinish();
        }, true);
    }
    std::unique_lock lock(mutex_);
    // The game thread has nothing else to do until then: it draws what no thread has begun on its
    // own context, whose code it then holds, besides the shader cache.
    while (!firstJobs_.empty()) runNext(lock, firstJobs_, true);
    done_.wait(lock, [this] { return firstLeft_ == 0; });
}

void DrawWarmUp::runNext(std::unique_lock<std::mutex>& lock, std::deque<std::function<void()>>& jobs, bool first) {
    const std::function<void()> job = std::move(jobs.front());
    jobs.pop_front();
    lock.unlock();
    job();
    lock.lock();
    if (first) --firstLeft_;
    --left_;
    done_.notify_all();
}

bool DrawWarmUp::finished() {
    std::lock_guard lock(mutex_);
    return left_ == 0;
}

void DrawWarmUp::work(void* context) {
    SDL_GL_MakeCurrent(window_.sdl(), context);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !firstJobs_.empty() || !laterJobs_.empty(); });
        const bool first = !firstJobs_.empty();
        std::deque<std::function<void()>>& jobs = first ? firstJobs_ : laterJobs_;
        if (jobs.empty()) break;
        runNext(lock, jobs, first);
    }
    lock.unlock();
    SDL_GL_MakeCurrent(window_.sdl(), nullptr);
}

#endif

} // namespace engine::desktop
