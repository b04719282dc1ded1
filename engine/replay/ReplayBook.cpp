// The replays file beside the save: each level play's start and frames, written as it goes.
#include "engine/replay/ReplayBook.h"

#include "engine/store/MoveAside.h"

#include <array>
#include <chrono>
#include <map>
#include <string>

namespace engine::replay {

namespace {

// Synchronous NORMAL in WAL mode: a commit is safe from a killed program (not from a power cut,
// which may take the last few chunks); it spares the frame loop a disk flush per chunk.
constexpr const char* schema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS replays(id INTEGER PRIMARY KEY, scene TEXT NOT NULL, started_at INTEGER NOT NULL,"
    " build TEXT NOT NULL, finished INTEGER NOT NULL, game_seconds REAL NOT NULL, frames INTEGER NOT NULL,"
    " unscaled_seconds REAL NOT NULL, end_state TEXT NOT NULL, continued INTEGER NOT NULL, start BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS chunks(replay INTEGER NOT NULL, seq INTEGER NOT NULL, frames BLOB NOT NULL,"
    " path BLOB, PRIMARY KEY(replay, seq));";
constexpr const char* columns =
    "SELECT id, scene, started_at, build, finished, game_seconds, frames, unscaled_seconds, end_state, continued "
    "FROM replays ";

std::string quoted(const std::filesystem::path& path) {
    std::string text(1, '"');
    text += path.string();
    text += '"';
    return text;
}

// Opens the file and makes sure it holds our tables; the error of a file that is not ours.
std::unique_ptr<store::SqliteConnection> connect(const std::filesystem::path& path,
                                                 std::optional<store::SqliteError>& error) {
    auto db = store::SqliteConnection::open(path, error);
    if (!db) return nullptr;
    if ((error = db->exec(schema))) return nullptr;
    // A file from before the ball's path was kept gains the column; its replays have no path.
    std::optional<store::SqliteError> noPath;
    if (!db->prepare("SELECT path FROM chunks LIMIT 0", noPath) && (error = db->exec("ALTER TABLE chunks ADD COLUMN path BLOB")))
        return nullptr;
    auto check = db->prepare(columns, error);
    if (!check) return nullptr;
    return db;
}

bool damaged(const store::SqliteError& error) {
    // A table of ours with other columns is as foreign as a file that is no database.
    return error.meansDamagedFile() || error.code == 1 /* SQLITE_ERROR */;
}

} // namespace

std::filesystem::path ReplayBook::besideSave(const std::filesystem::path& save) {
    return save.parent_path() / "replays.db";
}

std::unique_ptr<ReplayBook> ReplayBook::open(const std::filesystem::path& path, platform::Log& log,
                                             std::string& error) {
    std::error_code ignored;
    if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::optional<store::SqliteError> problem;
    auto db = connect(path, problem);
    if (!db && problem && damaged(*problem)) {
        const store::SetAside moved = store::moveAside(path, std::chrono::system_clock::now());
        if (!moved.error.empty()) {
            error = "replays file " + quoted(path) + " is damaged (" + problem->message +
                    "); setting it aside failed: " + moved.error;
            return nullptr;
        }
        log.error("replays file " + quoted(path) + " is damaged (" + problem->message + "); moved it to " +
                  quoted(moved.destination) + " and started a fresh one");
        problem.reset();
        db = connect(path, problem);
    }
    if (!db) {
        error = "replays file " + quoted(path) + " cannot be used: " + (problem ? problem->message : "unknown error");
        return nullptr;
    }
    return std::unique_ptr<ReplayBook>(new ReplayBook(std::move(db), log));
}

bool ReplayBook::failed(const std::string& what, const std::optional<store::SqliteError>& error) {
    if (!error) return false;
    log_.error("replays: " + what + ": " + error->message);
    if (db_->inTransaction()) db_->exec("ROLLBACK");
    return true;
}

std::optional<std::int64_t> ReplayBook::begin(const ReplayInfo& info, std::string_view start) {
    makeRoom(info.build);
    std::optional<store::SqliteError> error;
    auto insert = db_->prepare("INSERT INTO replays(scene, started_at, build, finished, game_seconds, frames,"
                               " unscaled_seconds, end_state, continued, start) VALUES(?,?,?,?,?,?,?,?,?,?)",
                               error);
    if (failed("adding a replay", error)) return std::nullopt;
    insert->bind(1, info.scene).bind(2, info.startedAt).bind(3, info.build).bind(4, std::int64_t{info.finished});
    insert->bindReal(5, info.gameSeconds).bind(6, static_cast<std::int64_t>(info.frames));
    insert->bindReal(7, info.unscaledSeconds).bind(8, info.endState).bind(9, std::int64_t{info.continued});
    insert->bindBlob(10, start);
    if (failed("adding a replay", insert->run())) return std::nullopt;
    auto last = db_->prepare("SELECT last_insert_rowid()", error);
    if (failed("adding a replay", error) || !last->step(error)) return std::nullopt;
    return last->columnInt(0);
}

bool ReplayBook::append(const ReplayInfo& info, std::string_view frames, std::optional<std::string_view> path) {
    std::optional<store::SqliteError> error;
    if (failed("writing frames", db_->exec("BEGIN IMMEDIATE"))) return false;
    auto chunk = db_->prepare("INSERT INTO chunks(replay, seq, frames, path) VALUES(?1,"
                              " (SELECT COALESCE(MAX(seq), -1) + 1 FROM chunks WHERE replay = ?1), ?2, ?3)",
                              error);
    if (failed("writing frames", error)) return false;
    chunk->bind(1, info.id).bindBlob(2, frames);
    if (path) chunk->bindBlob(3, *path);
    if (failed("writing frames", chunk->run())) return false;
    auto row = db_->prepare("UPDATE replays SET finished=?, game_seconds=?, frames=?, unscaled_seconds=?, end_state=?"
                            " WHERE id=?",
                            error);
    if (failed("writing frames", error)) return false;
    row->bind(1, std::int64_t{info.finished}).bindReal(2, info.gameSeconds).bind(3, static_cast<std::int64_t>(info.frames));
    row->bindReal(4, info.unscaledSeconds).bind(5, info.endState).bind(6, info.id);
    if (failed("writing frames", row->run())) return false;
    return !failed("writing frames", db_->exec("COMMIT"));
}

std::vector<ReplayInfo> ReplayBook::select(const char* where, std::int64_t id, std::string_view text,
                                           std::optional<std::string_view> more) {
    std::optional<store::SqliteError> error;
    auto query = db_->prepare((std::string(columns) + where).c_str(), error);
    std::vector<ReplayInfo> found;
    if (failed("reading the list", error)) return found;
    if (id != 0) query->bind(1, id);
    if (!text.empty() || more) query->bind(1, text);
    if (more) query->bind(2, *more);
    while (query->step(error)) {
        ReplayInfo r;
        r.id = query->columnInt(0);
        r.scene = query->columnText(1);
        r.startedAt = query->columnInt(2);
        r.build = query->columnText(3);
        r.finished = query->columnInt(4) != 0;
        r.gameSeconds = query->columnDouble(5);
        r.frames = static_cast<std::uint64_t>(query->columnInt(6));
        r.unscaledSeconds = query->columnDouble(7);
        r.endState = query->columnText(8);
        r.continued = query->columnInt(9) != 0;
        found.push_back(std::move(r));
    }
    failed("reading the list", error);
    return found;
}

std::vector<ReplayInfo> ReplayBook::list() { return select("ORDER BY started_at DESC, id DESC", 0, {}); }

std::optional<ReplayInfo> ReplayBook::find(std::int64_t id) {
    std::vector<ReplayInfo> found = select("WHERE id = ?1", id, {});
    if (found.empty()) return std::nullopt;
    return found.front();
}

// An unbound ?2 is NULL: any build's run.
std::optional<ReplayInfo> ReplayBook::bestOf(std::string_view scene, std::optional<std::string_view> build) {
    std::vector<ReplayInfo> found = select("WHERE scene = ?1 AND (?2 IS NULL OR build = ?2) AND finished = 1 AND continued = 0"
                                           " ORDER BY game_seconds, id LIMIT 1",
                                           0, scene, build);
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::optional<std::string> ReplayBook::startOf(std::int64_t id) {
    std::optional<store::SqliteError> error;
    auto query = db_->prepare("SELECT start FROM replays WHERE id = ?", error);
    if (failed("reading a replay", error)) return std::nullopt;
    query->bind(1, id);
    if (!query->step(error)) return std::nullopt;
    return query->columnBlob(0);
}

// A column of a replay's chunks, joined in order up to the first chunk where it is NULL.
std::string ReplayBook::chunksOf(std::int64_t id, const char* query) {
    std::optional<store::SqliteError> error;
    auto select = db_->prepare(query, error);
    std::string bytes;
    if (failed("reading a replay", error)) return bytes;
    select->bind(1, id);
    while (select->step(error) && !select->columnIsNull(0)) bytes += select->columnBlob(0);
    failed("reading a replay", error);
    return bytes;
}

std::string ReplayBook::framesOf(std::int64_t id) {
    return chunksOf(id, "SELECT frames FROM chunks WHERE replay = ? ORDER BY seq");
}

std::string ReplayBook::pathOf(std::int64_t id) {
    return chunksOf(id, "SELECT path FROM chunks WHERE replay = ? ORDER BY seq");
}

bool ReplayBook::remove(std::int64_t id) {
    if (!find(id)) return false;
    if (failed("deleting a replay", db_->exec("BEGIN IMMEDIATE")) || !erase(id)) return false;
    return !failed("deleting a replay", db_->exec("COMMIT"));
}

// A replay's chunks and row, in the caller's transaction, which a failure rolls back.
bool ReplayBook::erase(std::int64_t id) {
    std::optional<store::SqliteError> error;
    auto chunks = db_->prepare("DELETE FROM chunks WHERE replay = ?", error);
    if (failed("deleting a replay", error)) return false;
    chunks->bind(1, id);
    if (failed("deleting a replay", chunks->run())) return false;
    auto row = db_->prepare("DELETE FROM replays WHERE id = ?", error);
    if (failed("deleting a replay", error)) return false;
    row->bind(1, id);
    return !failed("deleting a replay", row->run());
}

// Leaves room for one more: the oldest unfinished go first, then the oldest finished runs that
// are neither their level's quickest nor the quickest that `build` recorded from the level's
// start, whose path that build shows beside a new run of the level (Replays::bestRunPath).
// Removing a run that neither is changes neither, so each level's two are looked up once. All
// goes in one transaction: a commit per replay removed cost more than the rest together.
void ReplayBook::makeRoom(std::string_view build) {
    // Most level starts find room: they take no write lock, which another game may be holding.
    if (list().size() < mostKept) return;
    if (failed("making room", db_->exec("BEGIN IMMEDIATE"))) return;
    std::vector<ReplayInfo> all = list();
    std::size_t count = all.size();
    // A failed read has rolled back and logged: keeping every replay is the safe way out.
    if (!db_->inTransaction()) return;
    for (auto it = all.rbegin(); it != all.rend() && count >= mostKept; ++it) {
        if (it->finished) continue;
        if (!erase(it->id)) return;
        --count;
    }
    std::map<std::string, std::array<std::optional<std::int64_t>, 2>, std::less<>> keptOf;
    const auto keptRun = [](const std::optional<ReplayInfo>& run) { return run ? std::optional(run->id) : std::nullopt; };
    for (auto it = all.rbegin(); it != all.rend() && count >= mostKept; ++it) {
        if (!it->finished) continue;
        auto kept = keptOf.find(it->scene);
        if (kept == keptOf.end()) {
            kept = keptOf.emplace(it->scene, std::array{keptRun(best(it->scene)), keptRun(bestOf(it->scene, build))}).first;
            if (!db_->inTransaction()) return;
        }
        if (kept->second[0] == it->id || kept->second[1] == it->id) continue;
        if (!erase(it->id)) return;
        --count;
    }
    failed("making room", db_->exec("COMMIT"));
}

} // namespace engine::replay
