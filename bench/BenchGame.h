// A headless game on a save in a throwaway folder, its log kept quiet: what the benchmarks that
// play a scene share.
#pragma once

#include "bench/BenchScenes.h"
#include "engine/core/StreamLog.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/scene/SceneLibrary.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>
#include <sstream>

namespace bench {

struct BenchGame {
    BenchGame() : log(quiet) {}

    /// Opens the scene library of `assets` with every component of `hooks` and starts the game on it.
    void open(const std::filesystem::path& assets, const engine::runtime::GameHooks& hooks) {
        library = openLibrary(assets, registry, hooks);
        game = std::make_unique<engine::headless::HeadlessGame>(log, dir.path() / "save.db", registry, *library, hooks);
    }

    std::ostringstream quiet;
    engine::core::StreamLog log;
    tests::TempDir dir;
    platform::ComponentRegistry registry;
    std::unique_ptr<engine::scene::SceneLibrary> library;
    std::unique_ptr<engine::headless::HeadlessGame> game;
};

} // namespace bench
