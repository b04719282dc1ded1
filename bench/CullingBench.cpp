// The cost of culling by distance in a level of 1,000 managed objects, and what it saves.
#include "bench/BenchScenes.h"
#include "engine/bullet/BoxCollider.h"
#include "engine/bullet/RigidBodyComponent.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRendererComponent.h"
#include "engine/render/RenderScene.h"
#include "level/OcclusionCulling.h"
#include "level/Registration.h"
#include "platform/World.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Vec3;

constexpr int managedObjects = 1000;
constexpr float frameSeconds = 1.0f / 60.0f;
constexpr float cullingDistance = 40.0f;

// A headless game on one empty scene with the ball "aPlayer" at the origin and a camera behind
// it looking down the level, which runs along +Z.
class CullingLevel {
public:
    CullingLevel() {
        engine::runtime::GameHooks hooks;
        hooks.registerComponents = [](platform::ComponentRegistry& r) { level::registerComponents(r); };
        engine::runtime::registerComponents(registry_, hooks);
        game_ = std::make_unique<engine::headless::HeadlessGame>(log_, dir_.path() / "save.db", registry_, scenes_, hooks);
        world().loadSceneNow("bench");
        world().createObject("aPlayer")->setPosition({0.0f, 0.5f, 0.0f});
        platform::Object* eye = world().createObject("Eye");
        eye->setPosition({0.0f, 6.0f, -10.0f});
        eye->addComponent<engine::render::CameraComponent>()->setFarClip(1000.0f);
    }
    engine::core::Engine& world() { return game_->engine(); }
    engine::headless::HeadlessGame& game() { return *game_; }

    /// 1,000 objects on a grid 8 units apart ahead of the ball, in section 2 of a level whose
    /// current section is none; `parts` gives each a renderer and a dynamic body, `culled` an
    /// OcclusionCulling with an activation distance of 40. `onlyNear` leaves out the objects
    /// that the culling would switch off: the level as it would cost if they cost nothing.
    void fill(bool parts, bool culled, bool onlyNear = false) {
        for (int i = 0; i < managedObjects; ++i) {
            const Vec3 at{static_cast<float>(i % 25) * 8.0f - 96.0f, 0.5f, 5.0f + static_cast<float>(i / 25) * 8.0f};
            if (onlyNear && Vec3::distance(at, {0.0f, 0.5f, 0.0f}) >= cullingDistance) continue;
            platform::Object* o = world().createObject("Managed" + std::to_string(i));
            o->setPosition(at);
            if (parts) {
                o->addComponent<engine::render::MeshRendererComponent>();
                auto* body = o->addComponent<engine::bullet::RigidBodyComponent>();
                body->setUseGravity(false);
                o->addComponent<engine::bullet::BoxCollider>(Vec3{1, 1, 1});
                bodies_.push_back(body);
            }
            if (culled) {
                auto* culling = o->addComponent<level::OcclusionCulling>();
                culling->checkpoint = 2;
                culling->vzdalenost = cullingDistance;
            }
        }
    }
    /// Dynamic bodies that run: the ones the physics step moves.
    int activeBodies() const {
        int active = 0;
        for (const auto* body : bodies_) active += body->running() && !body->isKinematic() ? 1 : 0;
        return active;
    }

private:
    bench::NoLog log_;
    platform::ComponentRegistry registry_;
    bench::EmptyScene scenes_;
    tests::TempDir dir_;
    std::unique_ptr<engine::headless::HeadlessGame> game_;
    std::vector<engine::bullet::RigidBodyComponent*> bodies_;
};

// A frame of 1,000 objects that carry nothing but their culling, against 1,000 bare objects:
// the difference is what the culling costs per frame.
void BM_CullingOnly(benchmark::State& state) {
    const bool culled = state.range(0) != 0;
    CullingLevel level;
    level.fill(false, culled);
    for (int i = 0; i < 120; ++i) level.game().frame(frameSeconds);
    for (auto _ : state) level.game().frame(frameSeconds);
}
BENCHMARK(BM_CullingOnly)->ArgName("culled")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole frame (logic, physics, visibility) of the level without culling (0), with it (1), and
// with only the objects that culling leaves on (2), with the draw calls and the physics bodies
// left running.
void BM_CulledLevelFrame(benchmark::State& state) {
    CullingLevel level;
    level.fill(true, state.range(0) != 0, state.range(0) == 2);
    for (int i = 0; i < 120; ++i) level.game().frame(frameSeconds);
    for (auto _ : state) level.game().frame(frameSeconds);
    state.counters["drawCalls"] = static_cast<double>(level.game().render().drawCalls());
    state.counters["activeBodies"] = static_cast<double>(level.activeBodies());
}
BENCHMARK(BM_CulledLevelFrame)->ArgName("culled")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
