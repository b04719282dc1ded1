// Writes saves as the game writes them, for the store fuzzer to start from: a first start, a
// saved run in the middle of a level, and a player with records, skins and a deleted run.
#include "controller/FirstStart.h"
#include "controller/StoreKeys.h"
#include "engine/core/SeededRandom.h"
#include "engine/store/SqliteStore.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Writes three save databases into the folder named on the command line. Each one goes through
// write(), which starts a new file, applies the first-start defaults, runs an optional function
// that adds a player's progress, and saves. The first save gets no such function, the second gets
// savedRun, and the third combines records with a run that is written and then deleted. Error
// lines from the store go to standard error, while info lines are dropped.
class QuietLog final : public platform::Log {
public:
    void info(std::string_view) override {}
    void error(std::string_view line) override { std::cerr << "store seeds: " << line << '\n'; }
};

void savedRun(platform::Store& store) {
    namespace keys = controller::keys;
    // Even positions get 1 and odd ones 0, so the save holds flags of both values.
    for (std::size_t i = 0; i < keys::colourFlags.size(); ++i) store.setInt(keys::colourFlags[i], i % 2 == 0 ? 1 : 0);
    store.setString(keys::resumeLevelName, "level3h");
    store.setFloat(keys::runTime, 83.25f);
    store.setFloat(keys::checkpointX, 12.5f);
    store.setFloat(keys::checkpointY, -3.0f);
    store.setFloat(keys::checkpointZ, 101.75f);
    store.setInt(keys::resume, 1);
}

void records(platform::Store& store) {
    namespace keys = controller::keys;
    for (const char* level : {"level1e", "level1", "level2e", "level2h"}) {
        store.setInt(level, 1);
        // The bare level name is a key of its own, and each record's key is that name with a
        // suffix appended.
        store.setInt(std::string(level) + std::string(keys::timeRecord), 74);
        store.setInt(std::string(level) + std::string(keys::starsRecord), 3);
        store.setInt(std::string(level) + std::string(keys::scoreRecord), 0);
    }
    store.setInt(keys::totalGems, 61);
    store.setInt(keys::ball2, 1);
    store.setInt(keys::ball3, 1);
    store.setInt(keys::activeShopBall, 3);
    store.setInt(keys::resultGdpr, 1);
    store.setInt(keys::resultGdprSdk, 0);
}

// One save in `folder`/`name`, from the first-start defaults on, then `play` and a save.
bool write(const std::filesystem::path& folder, const char* name, void (*play)(platform::Store&)) {
    const std::filesystem::path path = folder / name;
    // Leftover keys from an earlier run would otherwise mix into the new save. Removing a file
    // that does not exist is no error.
    std::filesystem::remove(path);
    QuietLog log;
    engine::store::SqliteStore store(path, log);
    // The fixed seed gives the defaults the same random numbers on every run.
    engine::core::SeededRandom random(7);
    controller::applyFirstStartDefaults(store, random, log);
    if (play) play(store);
    return store.save() && std::filesystem::exists(path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: StoreSeeds FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // The chain stops at the first save that fails, so later files are then not written.
    const bool ok = write(folder, "first-start.db", nullptr) && write(folder, "saved-run.db", savedRun) &&
                    write(folder, "records.db", [](platform::Store& s) {
                        records(s);
                        savedRun(s);
                        // Deleting after writing makes the store go through real deletions, which
                        // a save that never held a run would not.
                        for (std::string_view key : controller::keys::savedRun) s.deleteKey(key);
                    });
    if (!ok) std::cerr << "store seeds: could not write the saves in " << folder << '\n';
    return ok ? 0 : 1;
}
