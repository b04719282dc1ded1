// The replays file beside the save: each level play's start and frames, written as it goes.
#pragma once

#include "engine/store/SqliteConnection.h"
#include "platform/Log.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::replay {

/// What the list of replays shows of one.
struct ReplayInfo {
    std::int64_t id = 0;
    std::string scene;
    std::int64_t startedAt = 0;  ///< seconds since 1970 (UTC)
    std::string build;           ///< the build that recorded it; only that build plays it
    bool finished = false;       ///< the level was finished in it
    double gameSeconds = 0.0;    ///< the level's own clock at the end (its run time when finished)
    std::uint64_t frames = 0;    ///< frames written so far
    double unscaledSeconds = 0.0;  ///< the frames' unscaled seconds, added up
    std::string endState;        ///< the game's flow state after the last frame written
    bool continued = false;      ///< the play continued a saved run (its clock began elsewhere)
};

/// "replays.db": a SQLite file in write-ahead-log mode. A replay is a row with its start and a
/// series of chunks of frames; each chunk is one transaction that also brings the row up to date,
/// so a program killed mid-run leaves the replay whole up to its last chunk. A file that is damaged
/// or not ours is renamed aside as a damaged save is, with one line in the log, and a new one
/// begun. At most mostKept replays are kept: beyond that the oldest unfinished go first, then the
/// oldest finished ones that are not the quickest finished run of their level, which always stays,
/// nor the quickest that the recording build made from the level's start (see bestOf).
class ReplayBook {
public:
    static constexpr int mostKept = 200;

    /// The file beside a save.
    static std::filesystem::path besideSave(const std::filesystem::path& save);
    /// Opens (creating it when missing) the replays file at `path`; nothing, with one line in
    /// `error`, when it cannot be used. `log` gets the line of a file set aside.
    static std::unique_ptr<ReplayBook> open(const std::filesystem::path& path, platform::Log& log, std::string& error);

    /// Makes room (see above) and adds a replay with `info` (its id ignored) and the encoded
    /// start; its id, or nothing after a line in the log.
    std::optional<std::int64_t> begin(const ReplayInfo& info, std::string_view start);
    /// Adds the next chunk of frames, with the ball's path through them when it was kept, to
    /// replay `info.id` and writes `info`'s progress, in one transaction; false after a line in
    /// the log.
    bool append(const ReplayInfo& info, std::string_view frames, std::optional<std::string_view> path = std::nullopt);

    /// Every replay, newest first.
    std::vector<ReplayInfo> list();
    std::optional<ReplayInfo> find(std::int64_t id);
    /// The encoded start of a replay and its frames' bytes, chunk after chunk.
    std::optional<std::string> startOf(std::int64_t id);
    std::string framesOf(std::int64_t id);
    /// The bytes of the ball's path (see PathWriter), chunk after chunk, up to the first chunk
    /// that has none (replays of builds that kept no path).
    std::string pathOf(std::int64_t id);
    /// The quickest finished replay of `scene` played from the level's start (not a continued
    /// run), the earliest among equals, if any: of any build, or only of `build` when given.
    std::optional<ReplayInfo> bestOf(std::string_view scene, std::optional<std::string_view> build);
    std::optional<ReplayInfo> best(std::string_view scene) { return bestOf(scene, std::nullopt); }
    /// Deletes a replay; false when there was none.
    bool remove(std::int64_t id);

private:
    ReplayBook(std::unique_ptr<store::SqliteConnection> db, platform::Log& log) : db_(std::move(db)), log_(log) {}
    void makeRoom(std::string_view build);
    bool erase(std::int64_t id);
    std::string chunksOf(std::int64_t id, const char* query);
    std::vector<ReplayInfo> select(const char* where, std::int64_t id, std::string_view text,
                                   std::optional<std::string_view> more = std::nullopt);
    bool failed(const std::string& what, const std::optional<store::SqliteError>& error);

    std::unique_ptr<store::SqliteConnection> db_;
    platform::Log& log_;
};

/// "finished" or "unfinished".
inline std::string_view outcomeText(bool finished) { return finished ? "finished" : "unfinished"; }

} // namespace engine::replay
