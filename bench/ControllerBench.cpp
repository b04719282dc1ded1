// The per-frame cost of the controller and the ball's movement in a level of the build.
#include "app/GameHooks.h"
#include "ball/movement.h"
#include "bench/BenchGame.h"
#include "controller/OrvUI.h"
#include "engine/core/StreamLog.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "platform/World.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <stdexcept>

namespace {

// The first level with its controller and every component type its scene uses, after the fade-in,
// the ball rolling forward.
struct RollingLevel : bench::BenchGame {
    explicit RollingLevel(std::int32_t controlType) {
        open(ORVBALL_ASSETS_DIR, app::gameHooks());
        if (const auto loaded = game->engine().loadSceneNow("level1e"); loaded.failed()) throw std::runtime_error(loaded.error());
        ui = controller::OrvUI::Instance;
        mover = game->engine().find("aPlayer")->getComponent<ball::movement>();
        for (int i = 0; i < 150; ++i) game->frame(1.0f / 60.0f);
        ui->controlType = controlType;
        game->input().setAxis("Vertical", 1.0f);
        game->input().setAcceleration({0.1f, 0.2f, -0.9f});
        mover->moveVertical = 1.0f;
        for (int i = 0; i < 60; ++i) game->frame(1.0f / 60.0f);
    }

    controller::OrvUI* ui = nullptr;
    ball::movement* mover = nullptr;
};

// The two frame steps alone, on a playing level (argument: the control type; 3 copies the
// joystick axes, 4 reads the tilt, 1 does neither).
void BM_ControllerAndMovementFrameSteps(benchmark::State& state) {
    RollingLevel level(static_cast<std::int32_t>(state.range(0)));
    if (level.ui->gameState != "Playing") throw std::runtime_error("the level is not playing");
    for (auto _ : state) {
        level.ui->update();
        level.mover->update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ControllerAndMovementFrameSteps)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kNanosecond);

// A whole frame of that level (engine, physics, controller, movement) for comparison.
void BM_FrameRollingLevel(benchmark::State& state) {
    RollingLevel level(3);
    for (auto _ : state) level.game->frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameRollingLevel)->Unit(benchmark::kMicrosecond);

} // namespace
