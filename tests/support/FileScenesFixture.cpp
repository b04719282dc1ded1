// A test fixture for a headless game on scene files that the test writes into a fresh folder.
#include "tests/support/FileScenesFixture.h"

#include <fstream>

namespace tests {

FileScenesFixture::FileScenesFixture(const Files& files, engine::runtime::GameHooks gameHooks)
    : hooks(std::move(gameHooks)) {
    for (const auto& [path, text] : files) {
        const auto full = dir.path() / "assets" / path;
        std::filesystem::create_directories(full.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the library opens the folder.
        std::ofstream(full) << text;
    }
    engine::runtime::registerComponents(registry, hooks);
    auto opened = engine::scene::SceneLibrary::open(dir.path() / "assets", registry);
    // The failure is recorded without leaving the constructor; `library` and `game` then stay
    // null.
    if (!opened.library) ADD_FAILURE() << opened.error;
    library = std::move(opened.library);
    if (library) {
        game = std::make_unique<engine::headless::HeadlessGame>(log, dir.path() / "save.db", registry, *library,
                                                                hooks);
    }
}

void FileScenesFixture::load(const std::string& scene) {
    // `game` is null when the scene files could not be opened, so a test stops here instead of
    // dereferencing it.
    ASSERT_TRUE(game);
    const auto loaded = game->engine().loadSceneNow(scene);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
}

} // namespace tests
