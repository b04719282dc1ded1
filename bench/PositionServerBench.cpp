// The game's frame cost of the position exchange: both components against our server on loopback.
#include "bench/BenchScenes.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/posserver/PositionServer.h"
#include "online/InternetPosilejData.h"
#include "online/InternetPrijimejData.h"
#include "platform/World.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Frames of a scene with (range 1) or without (range 0) an uploading and a downloading object.
// Between frames the clock stops for 300 us, so replies arrive and are handed over as they would
// at 60 frames a second on a near server; the difference of the two is the components' cost.
void BM_PositionExchangeFrame(benchmark::State& state) {
    engine::posserver::ServerSettings settings;
    settings.port = 0;
    settings.threads = 2;
    engine::posserver::PositionServer server(settings);
    if (const auto error = server.start()) {
        state.SkipWithError(error->c_str());
        return;
    }
    bench::NoLog log;
    platform::ComponentRegistry registry;
    engine::runtime::registerComponents(registry, {});
    bench::EmptyScene scenes;
    const tests::TempDir dir;
    const auto savePath = dir.path() / "save.db";
    {
        engine::headless::HeadlessGame game(log, savePath, registry, scenes, {});
        game.config().positionServer = server.baseAddress();
        game.engine().loadSceneNow("bench");
        platform::Object* leader = game.engine().createObject("Uploaded");
        platform::Object* follower = game.engine().createObject("Follower");
        if (state.range(0) == 1) {
            leader->addComponent<online::InternetPosilejData>();
            follower->addComponent<online::InternetPrijimejData>();
        }
        float x = 0.0f;
        for (auto _ : state) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            x += 0.01f;
            leader->setPosition({x, 1.0f, 0.0f});
            state.ResumeTiming();
            game.frame(1.0f / 60.0f);
        }
        state.counters["writes"] = static_cast<double>(server.counts().writes);
        state.counters["reads"] = static_cast<double>(server.counts().reads);
    }
}
BENCHMARK(BM_PositionExchangeFrame)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace
