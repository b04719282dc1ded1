// The scene-file loader on a generated 2,000-object scene: checking it, and checking plus building it.
#include "bench/BenchScenes.h"
#include "engine/core/StreamLog.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "platform/Fields.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using nlohmann::json;

// Fields of the kinds level objects configure most: numbers, text, vectors and references.
struct LoadBenchGate : platform::Component {
    float speed = 1.0f;
    std::int32_t steps = 0;
    std::string label;
    platform::Vec3 travel;
    platform::ObjectRef next;
    // The names given here are the keys that gate() writes into the JSON, so a rename has to be
    // made in both places.
    static void describe(platform::FieldList<LoadBenchGate>& f) {
        f.field("speed", &LoadBenchGate::speed)
            .field("steps", &LoadBenchGate::steps)
            .field("label", &LoadBenchGate::label)
            .field("travel", &LoadBenchGate::travel)
            .field("next", &LoadBenchGate::next);
    }
};

// Sits on the Gem template, which sets tint; each placed gem gives gate, so a copy combines a
// template value with one of its own.
struct LoadBenchGlow : platform::Component {
    platform::Color tint;
    platform::Ref<LoadBenchGate> gate;
    static void describe(platform::FieldList<LoadBenchGlow>& f) {
        f.field("tint", &LoadBenchGlow::tint).field("gate", &LoadBenchGlow::gate);
    }
};

json vec(float x, float y, float z) { return json::array({x, y, z}); }

// The reference goes to the gate of the same number in the following section, and the modulo
// closes the ring: for g = 3, section 98 refers to Section99/Gate3 and section 99 to
// Section0/Gate3. Keep the 100 equal to the section count in generatedScene(); a larger modulus
// would name sections that do not exist.
json gate(int section, int g) {
    const std::string next = "Section" + std::to_string((section + 1) % 100) + "/Gate" + std::to_string(g);
    return {{"name", "Gate" + std::to_string(g)},
            {"position", vec(static_cast<float>(g), 0, 0)},
            {"rotation", vec(0, static_cast<float>(g * 10), 0)},
            {"components", json::array({{{"type", "LoadBenchGate"},
                                         {"speed", 1.5 + g},
                                         {"steps", g},
                                         {"label", "gate"},
                                         {"travel", vec(0, 2, 0)},
                                         {"next", next}}})}};
}

// Gem k points at Gate k of its own section; with k from 0 to 4 and gates numbered 0 to 8 the
// target exists. The component entry repeats the template's type and gives gate but no tint.
json gem(int section, int k) {
    return {{"name", "Gem" + std::to_string(k)},
            {"template", "Gem"},
            {"position", vec(static_cast<float>(k), 1, 0)},
            {"components", json::array({{{"type", "LoadBenchGlow"},
                                         {"gate", "Section" + std::to_string(section) + "/Gate" + std::to_string(k)}}})}};
}

// 100 sections, each 1 root + 9 gates + 5 two-object gem instances: 2,000 objects, 900 of
// them referring across sections and 500 template copies overriding a field.
json generatedScene() {
    json objects = json::array();
    for (int s = 0; s < 100; ++s) {
        json children = json::array();
        for (int g = 0; g < 9; ++g) children.push_back(gate(s, g));
        for (int k = 0; k < 5; ++k) children.push_back(gem(s, k));
        objects.push_back({{"name", "Section" + std::to_string(s)},
                           {"position", vec(0, 0, static_cast<float>(s) * 10)},
                           {"children", children}});
    }
    // Its one child, Glow, is what makes each gem two objects, so a section comes to 1 + 9 + 5 * 2
    // = 20.
    json gemTemplate = {{"name", "Gem"},
                        {"tag", "diamond"},
                        {"components", json::array({{{"type", "LoadBenchGlow"}, {"tint", vec(0, 1, 0)}}})},
                        {"children", json::array({{{"name", "Glow"}, {"scale", vec(0.5f, 0.5f, 0.5f)}}})}};
    return {{"templates", {{"Gem", gemTemplate}}}, {"objects", objects}};
}

// A throwaway assets folder holding the generated scene, and the library that reads it.
struct GeneratedScene {
    GeneratedScene() : log(quiet) {
        std::filesystem::create_directories(dir.path() / "scenes");
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before openLibrary() below is given the folder.
        std::ofstream(dir.path() / "scenes" / "build.json") << json{{"scenes", {"generated"}}}.dump();
        std::ofstream(dir.path() / "scenes" / "generated.json") << generatedScene().dump(1);
        // The names must match the type strings in the generated JSON, and the hook is set before
        // hooks is passed to openLibrary().
        hooks.registerComponents = [](platform::ComponentRegistry& r) {
            r.add<LoadBenchGate>("LoadBenchGate");
            r.add<LoadBenchGlow>("LoadBenchGlow");
        };
        library = bench::openLibrary(dir.path(), registry, hooks);
    }

    std::unique_ptr<engine::core::ScenePlan> prepare() {
        std::string error;
        auto plan = library->prepare("generated", error);
        if (!plan) throw std::runtime_error(error);
        return plan;
    }
    std::unique_ptr<engine::headless::HeadlessGame> newGame() {
        // Deleting the save first means a game starts without values left by an earlier one;
        // remove() does not fail when the file is not there.
        std::filesystem::remove(dir.path() / "save.db");
        return std::make_unique<engine::headless::HeadlessGame>(log, dir.path() / "save.db", registry, *library, hooks);
    }

    // Declared before log, which is constructed on it: members are built in this order and
    // destroyed in reverse.
    std::ostringstream quiet;
    engine::core::StreamLog log;
    tests::TempDir dir;
    engine::runtime::GameHooks hooks;
    platform::ComponentRegistry registry;
    std::unique_ptr<engine::scene::SceneLibrary> library;
};

void BM_ScenePrepare2000(benchmark::State& state) {
    GeneratedScene scene;
    // The plan is a temporary, so freeing it is part of the measured time along with the check.
    for (auto _ : state) benchmark::DoNotOptimize(scene.prepare());
    state.counters["file_kB"] =
        static_cast<double>(std::filesystem::file_size(scene.dir.path() / "scenes" / "generated.json")) / 1024.0;
}
BENCHMARK(BM_ScenePrepare2000)->Unit(benchmark::kMillisecond);

// Prepare and build into an engine with no scene objects yet; making and dropping the engine is
// not timed.
void BM_ScenePrepareAndBuild2000(benchmark::State& state) {
    GeneratedScene scene;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = scene.newGame();
        // The engine may hold objects of its own, so the counter is the difference across the
        // build.
        const std::size_t before = game->engine().objectCount();
        state.ResumeTiming();
        scene.prepare()->build(game->engine());
        state.PauseTiming();
        objects = game->engine().objectCount() - before;
        game.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ScenePrepareAndBuild2000)->Unit(benchmark::kMillisecond);

// The whole load as the game does it: unloading the previous copy, prepare, build and wake.
void BM_SceneReload2000(benchmark::State& state) {
    GeneratedScene scene;
    auto game = scene.newGame();
    for (auto _ : state) {
        // The first iteration has no earlier copy of the scene to unload; from the second on, each
        // load replaces the one before.
        if (const auto loaded = game->engine().loadSceneNow("generated"); loaded.failed()) throw std::runtime_error(loaded.error());
    }
    // Counts everything in the engine, with no earlier count taken off as in
    // BM_ScenePrepareAndBuild2000.
    state.counters["objects"] = static_cast<double>(game->engine().objectCount());
}
BENCHMARK(BM_SceneReload2000)->Unit(benchmark::kMillisecond);

} // namespace
