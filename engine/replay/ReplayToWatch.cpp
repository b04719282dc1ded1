// A replay taken from the replays file to be watched: checked, decoded, on a save of its own.
#include "engine/replay/ReplayToWatch.h"

#include "engine/store/SqliteStore.h"

#include <cstdlib>
#include <system_error>
#include <variant>

#include "engine/replay/BuildId.h"

namespace engine::replay {

// Turns a replay's id into something that can be played, and builds a throwaway store to play it
// on. Both loadReplay overloads go through checkReplay, which tests that the row exists, then its
// build, then its start, so frames are fetched only for a replay that passed all three.
// ScratchSave stands apart from the book: its constructor fills a store from given values, and
// take() hands the result on.
const std::string& buildId() {
    static const std::string id = ORVBALL_BUILD_ID;
    return id;
}

std::optional<PlayableReplay> checkReplay(ReplayBook& book, std::int64_t id, Refusal& refusal) {
    const std::string name = "replay " + std::to_string(id);
    std::optional<ReplayInfo> info = book.find(id);
    if (!info) {
        refusal = {name + ": there is no such replay (see \"replays list\")", "This replay is no longer kept"};
        return std::nullopt;
    }
    // The build is compared before the start is decoded, so bytes from another build never reach
    // decodeStart here.
    if (info->build != buildId()) {
        refusal = {name + " was recorded by build " + info->build + " and this is build " + buildId() +
                       ": only the build that recorded a replay can play it back",
                   "Recorded by another version of the game: only that version can play it back"};
        return std::nullopt;
    }
    const std::optional<std::string> startBytes = book.startOf(id);
    // Start bytes that are absent and bytes that do not decode both leave start empty, and so end
    // in the same refusal.
    std::optional<LevelStart> start = startBytes ? decodeStart(*startBytes) : std::nullopt;
    if (!start) {
        refusal = {name + " is damaged: its start cannot be read", "This replay is damaged and cannot be played"};
        return std::nullopt;
    }
    return PlayableReplay{std::move(*info), std::move(*start)};
}

std::optional<ReplayToWatch> loadReplay(ReplayBook& book, std::int64_t id, Refusal& refusal) {
    std::optional<PlayableReplay> replay = checkReplay(book, id, refusal);
    if (!replay) return std::nullopt;
    return ReplayToWatch{std::move(*replay), book.framesOf(id)};
}

std::optional<ReplayToWatch> loadReplay(const std::filesystem::path& save, std::int64_t id, platform::Log& log,
                                        std::string& error) {
    auto book = ReplayBook::open(ReplayBook::besideSave(save), log, error);
    if (!book) return std::nullopt;
    Refusal refusal;
    std::optional<ReplayToWatch> replay = loadReplay(*book, id, refusal);
    if (!replay) error = refusal.line;
    return replay;
}

ScratchSave::ScratchSave(const store::StoredValues& values, platform::Log& log, std::string& error) {
    std::error_code failure;
    std::string pattern = (std::filesystem::temp_directory_path(failure) / "orvball-replay-XXXXXX").string();
    // The lookup's failure is tested first, so no folder is made under an empty path. mkdtemp
    // writes the real name over the X's in pattern, which is why pattern is the folder's path
    // afterwards.
    if (failure || ::mkdtemp(pattern.data()) == nullptr) {
        error = "replay: no temporary folder for the replay's own save";
        return;
    }
    // Set only once the folder exists, so the destructor has nothing to delete after an earlier
    // failure.
    folder_ = pattern;
    path_ = folder_ / "save.db";
    auto scratch = std::make_unique<store::SqliteStore>(path_, log);
    for (const auto& [key, value] : values) {
        // A value holds one type at a time, so one setter at most runs per key and a number is
        // stored under its own type.
        if (const auto* number = std::get_if<std::int32_t>(&value)) scratch->setInt(key, *number);
        if (const auto* real = std::get_if<float>(&value)) scratch->setFloat(key, *real);
        if (const auto* text = std::get_if<std::string>(&value)) scratch->setString(key, *text);
    }
    if (!scratch->save()) {
        error = "replay: the replay's own save in " + folder_.string() + " cannot be written";
        return;
    }
    save_.store = std::move(scratch);
}

ScratchSave::~ScratchSave() {
    // A store that was never taken is let go before the folder holding its file is deleted.
    save_ = {};
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

} // namespace engine::replay
