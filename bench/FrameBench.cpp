// The cost of one frame of logic plus physics, and of loading, for a synthetic 2,000-object scene.
#include "bench/BenchGame.h"
#include "engine/core/StreamLog.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using nlohmann::json;

// Turns its object a little every frame: stands in for per-frame game logic.
class BenchSpinner : public platform::Component {
public:
    // Makes the turning rate settable from a scene file under the key "degreesPerSecond". The
    // synthetic scene doesn't set it, so the default of 90 applies.
    static void describe(platform::FieldList<BenchSpinner>& f) { f.field("degreesPerSecond", &BenchSpinner::speed); }
    void update() override {
        // Scaling by the frame's delta time keeps the rate per second the same at any frame rate:
        // 90 degrees per second over a 1/60 s frame is 1.5 degrees.
        object().setLocalRotation(object().localRotation() *
                                  platform::Quat::angleAxis(speed * world().time().deltaTime(), platform::Vec3::up()));
    }
    float speed = 90.0f;
};

// Pushes its ball towards the middle each physics step, as the ball's movement does.
class BenchPusher : public platform::Component {
public:
    // Looked up once and kept for the physics steps. fixedUpdate uses the pointer unchecked, so
    // this component belongs on objects that also carry a RigidBody, as those built by ball() do.
    void start() override { body = object().getComponent<platform::RigidBody>(); }
    void fixedUpdate() override {
        // The target is the world origin. Normalising makes the push equally strong at any
        // distance, so balls pass the middle and are driven back instead of coming to rest far
        // out.
        const platform::Vec3 toMiddle = (platform::Vec3{} - object().position()).normalized();
        body->addForce(toMiddle * 2.0f);
    }
    platform::RigidBody* body = nullptr;
};

// Counts the contacts of its trigger volume, as gems and crates do.
class BenchCounter : public platform::Component {
public:
    void onTriggerEnter(platform::Collider&) override { ++enters; }
    void onTriggerExit(platform::Collider&) override { ++exits; }
    int enters = 0;
    int exits = 0;
};

json vec(float x, float y, float z) { return json::array({x, y, z}); }

// The box is 1 high and centred at y = -0.5, which puts its top at y = 0, the level the other
// objects' heights are counted from.
json floorObject() {
    return {{"name", "Floor"},
            {"position", vec(0, -0.5f, 0)},
            {"components", json::array({{{"type", "BoxCollider"}, {"size", vec(200, 1, 200)}}})}};
}

// Places ball i in rows of 20, 3 units apart, at a height of 1, 2 or 3. Ball 47 is in column 7 of
// row 2, so x = -9, z = -9 and y = 3. With a radius of 0.5, neighbours start clear of each other
// and of the floor.
json ball(int i) {
    const float x = static_cast<float>(i % 20) * 3.0f - 30.0f;
    const float z = static_cast<float>(i / 20) * 3.0f - 15.0f;
    return {{"name", "Ball" + std::to_string(i)},
            {"tag", "Player"},
            {"position", vec(x, 1.0f + static_cast<float>(i % 3), z)},
            {"components", json::array({{{"type", "RigidBody"}, {"mass", 1.0}},
                                        {{"type", "SphereCollider"}, {"radius", 0.5}},
                                        {{"type", "BenchPusher"}}})}};
}

// Places volume i in rows of 25, 2.4 units apart: number 30 is in column 5 of row 1, at x = -18, z
// = -21.6. The box spans y = 0 to 1, so balls rolling on the floor pass through it.
json triggerVolume(int i) {
    const float x = static_cast<float>(i % 25) * 2.4f - 30.0f;
    const float z = static_cast<float>(i / 25) * 2.4f - 24.0f;
    return {{"name", "Gem" + std::to_string(i)},
            {"tag", "diamond"},
            {"position", vec(x, 0.5f, z)},
            {"components", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec(1, 1, 1)}},
                                        {{"type", "BenchCounter"}}})}};
}

// Builds one parent with `members` children, so 12 members make 13 objects. The pieces have no
// collider or body, which leaves them to cost logic and transforms rather than physics.
json decorationGroup(int group, int members) {
    json children = json::array();
    for (int m = 0; m < members; ++m) {
        children.push_back({{"name", "Piece" + std::to_string(m)},
                            {"position", vec(static_cast<float>(m), 0, 0)},
                            {"components", json::array({{{"type", "BenchSpinner"}}})}});
    }
    return {{"name", "Group" + std::to_string(group)},
            {"position", vec(static_cast<float>(group), 10, 0)},
            {"children", children}};
}

// 1 floor + 200 balls + 500 trigger volumes + 100 groups of 13 spinning pieces = 2,001 objects.
json syntheticScene() {
    json objects = json::array({floorObject()});
    for (int i = 0; i < 200; ++i) objects.push_back(ball(i));
    for (int i = 0; i < 500; ++i) objects.push_back(triggerVolume(i));
    for (int g = 0; g < 100; ++g) objects.push_back(decorationGroup(g, 12));
    return {{"objects", objects}};
}

// A throwaway assets folder holding the synthetic scene, and a game ready to load it.
struct SyntheticGame : bench::BenchGame {
    SyntheticGame() {
        // The folder has to exist first, because an output stream doesn't create directories. Both
        // files are temporaries closed at the end of their statements, so their contents are
        // written out before open() reads them.
        std::filesystem::create_directories(dir.path() / "scenes");
        std::ofstream(dir.path() / "scenes" / "build.json") << json{{"scenes", {"synthetic"}}}.dump();
        std::ofstream(dir.path() / "scenes" / "synthetic.json") << syntheticScene().dump();
        engine::runtime::GameHooks hooks;
        // The names registered here must match the "type" strings that the scene builders write.
        hooks.registerComponents = [](platform::ComponentRegistry& r) {
            r.add<BenchSpinner>("BenchSpinner");
            r.add<BenchPusher>("BenchPusher");
            r.add<BenchCounter>("BenchCounter");
        };
        open(dir.path(), hooks);
    }
    // Throws on failure, so a benchmark can't go on to time a scene that did not load.
    void load() {
        if (const auto loaded = game->engine().loadSceneNow("synthetic"); loaded.failed()) throw std::runtime_error(loaded.error());
    }

};

// Takes its own copy to sort, leaving the caller's samples in order. The rank is rounded down: for
// 1,200 values and p = 0.99, 0.99 * 1199 gives index 1187. `values` must not be empty, since
// size() - 1 would wrap around.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_FrameSyntheticScene(benchmark::State& state) {
    SyntheticGame synthetic;
    synthetic.load();
    for (int i = 0; i < 120; ++i) synthetic.game->frame(1.0f / 60.0f);  // the balls settle
    std::vector<double> micros;
    // Each frame is also timed by hand, because percentiles need single samples and the library's
    // own figure is a mean. The second clock reading is taken before push_back stores the result,
    // so growth of the vector stays out of the percentiles.
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        synthetic.game->frame(1.0f / 60.0f);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["objects"] = static_cast<double>(synthetic.game->engine().objectCount());
    state.counters["p50_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    // A 60 Hz frame lasts about 16,667 us, so a median of 1,000 us is reported as 6 percent.
    state.counters["share_of_60Hz_frame_pct"] = percentile(micros, 0.5) / (1e6 / 60.0) * 100.0;
}
// The fixed count gives the percentiles the same number of samples on every run, covering 20
// simulated seconds.
BENCHMARK(BM_FrameSyntheticScene)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// Writing the files and opening the library happen outside the timed loop. From the second
// iteration on, the load runs in a game that already has this scene loaded.
void BM_LoadSyntheticScene(benchmark::State& state) {
    SyntheticGame synthetic;
    for (auto _ : state) synthetic.load();
    state.counters["objects"] = static_cast<double>(synthetic.game->engine().objectCount());
}
BENCHMARK(BM_LoadSyntheticScene)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
