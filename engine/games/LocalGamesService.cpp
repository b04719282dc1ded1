// The local games service: profile, achievements and leaderboards in a SQLite file beside the save.
#include "engine/games/LocalGamesService.h"

#include "engine/store/MoveAside.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine::games {

namespace {

// Fixed text only: every value goes in through a bound parameter.
constexpr const char* schemaSql =
    "CREATE TABLE IF NOT EXISTS profile (id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL,"
    " signed_in_at TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, progress INTEGER NOT NULL, unlocked_at TEXT);"
    "CREATE TABLE IF NOT EXISTS leaderboards (id TEXT PRIMARY KEY, score INTEGER NOT NULL, date TEXT NOT NULL);";
// The CHECK on id keeps the table to one row, so a repeated sign-in meets the conflict and renews
// only signed_in_at; the stored name stays.
constexpr const char* signInSql =
    "INSERT INTO profile (id, name, signed_in_at) VALUES (1, ?1, ?2)"
    " ON CONFLICT (id) DO UPDATE SET signed_in_at = excluded.signed_in_at";
// Achievements and scores keep their rows, so they can be read again after the next sign-in.
constexpr const char* signOutSql = "DELETE FROM profile";
constexpr const char* profileSql = "SELECT count(*) FROM profile";
// Progress never goes back, and an unlock keeps the moment of the first one.
constexpr const char* progressSql =
    "INSERT INTO achievements (id, progress, unlocked_at) VALUES (?1, ?2, CASE WHEN ?2 >= 100 THEN ?3 END)"
    " ON CONFLICT (id) DO UPDATE SET progress = max(progress, excluded.progress),"
    " unlocked_at = coalesce(unlocked_at, excluded.unlocked_at)";
// Lower is better: a score replaces the best only when strictly lower.
constexpr const char* scoreSql =
    "INSERT INTO leaderboards (id, score, date) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (id) DO UPDATE SET score = excluded.score, date = excluded.date"
    " WHERE excluded.score < leaderboards.score";
// A row with partial progress has a null unlocked_at and is left out.
constexpr const char* unlockedSql = "SELECT id, unlocked_at FROM achievements WHERE unlocked_at IS NOT NULL";
constexpr const char* bestSql = "SELECT id, score, date FROM leaderboards";

constexpr const char* localPlayerName = "Local player";
// The same 100 stands in progressSql as the unlock threshold, so change both together.
constexpr std::int64_t fullProgress = 100;

// gmtime_r fills the local struct instead of a buffer shared by the whole process. The fields run
// from year to second at fixed width, so the texts sort in time order.
std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// Rounds down so that nearly done never unlocks: 99.9 gives 99, while 250 is capped to 100. The
// negated test also sends NaN to 0, and capping before the cast keeps the value within the
// integer's range.
std::int64_t wholePercent(double percent) {
    if (!(percent > 0.0)) return 0;
    return static_cast<std::int64_t>(std::floor(std::min(percent, static_cast<double>(fullProgress))));
}

void call(const platform::GamesService::Done& done, bool success) {
    if (done) done(success);
}

} // namespace

// Only the folder of the save matters: "data/save.db" gives "data/games.db".
std::filesystem::path LocalGamesService::besideSave(const std::filesystem::path& savePath) {
    return savePath.parent_path() / "games.db";
}

LocalGamesService::LocalGamesService(std::filesystem::path file, platform::Log& log)
    : file_(std::move(file)), log_(log) {
    // After a failed open db_ is null and signedIn_ false, the two things each request checks.
    if (!open()) return;
    std::optional<store::SqliteError> error;
    auto count = db_->prepare(profileSql, error);
    // The profile row outlives the process, so a player who signed in during an earlier run starts
    // signed in.
    if (count && count->step(error)) signedIn_ = count->columnInt(0) > 0;
    if (error) failed("reading the profile", error);
}

// Requests still queued are dropped here without their callbacks.
LocalGamesService::~LocalGamesService() = default;

bool LocalGamesService::open() {
    std::error_code ignored;
    // The error can be ignored because a missing folder makes the open below fail, and that is
    // logged.
    std::filesystem::create_directories(file_.parent_path(), ignored);
    // The second pass runs only after a damaged file has been moved out of the way.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<store::SqliteError> error;
        db_ = store::SqliteConnection::open(file_, error);
        // Runs on existing files too, where IF NOT EXISTS leaves the tables alone. SQLite may read
        // the file only at this point, so damage can show here rather than in open().
        if (db_) error = db_->exec(schemaSql);
        if (!error) return true;
        // Closes the connection before the file under it is renamed.
        db_.reset();
        // Other errors, such as a file that can't be opened, say nothing about its contents, so it
        // stays in place.
        if (attempt > 0 || !error->meansDamagedFile()) return failed("opening", error);
        const store::SetAside moved = store::moveAside(file_, std::chrono::system_clock::now());
        log_.error("games service: " + file_.string() + " is damaged (" + error->message + "); moved aside to " +
                   moved.destination.string() + (moved.error.empty() ? "" : " (" + moved.error + ")"));
        // With the damaged file still there, another attempt would only meet it again.
        if (!moved.error.empty()) return false;
    }
    return false;
}

// Returns false so that a caller can log and refuse in one statement. The file path follows `what`
// directly, hence wordings such as "signing in to".
bool LocalGamesService::failed(const char* what, const std::optional<store::SqliteError>& error) {
    log_.error(std::string("games service: ") + what + " " + file_.string() + " failed: " +
               (error ? error->message : std::string("no database")));
    return false;
}

void LocalGamesService::signIn(Done done) {
    queue_.push_back([this, done = std::move(done)] { call(done, signInNow()); });
}

void LocalGamesService::reportProgress(std::string_view achievement, double percent, Done done) {
    // The caller's text may be gone by the time the queue runs, so the id is copied into the
    // request.
    queue_.push_back([this, id = std::string(achievement), percent, done = std::move(done)] {
        call(done, unlockNow(id, percent));
    });
}

void LocalGamesService::reportScore(std::int64_t score, std::string_view leaderboard, Done done) {
    queue_.push_back([this, score, id = std::string(leaderboard), done = std::move(done)] {
        call(done, recordScoreNow(score, id));
    });
}

void LocalGamesService::showAchievements() {
    queue_.push_back([this] {
        // Checked on delivery, so a sign-in queued just before this request already counts.
        if (signedIn_ && openScreen_) openScreen_();
    });
}

void LocalGamesService::loadRecords(std::function<void(const platform::GamesRecords&)> done) {
    queue_.push_back([this, done = std::move(done)] {
        const platform::GamesRecords records = readRecords();
        if (done) done(records);
    });
}

void LocalGamesService::deliverCompleted() {
    std::vector<std::function<void()>> due;
    // Callbacks may queue new requests; swapping first means they grow queue_ and not the vector
    // being walked.
    due.swap(queue_);
    for (const auto& request : due) request();
}

// Takes effect at once instead of queueing, so reports already waiting are refused unless a queued
// sign-in runs before them.
void LocalGamesService::signOut() {
    signedIn_ = false;
    if (!db_) return;
    if (auto error = db_->exec(signOutSql)) failed("signing out in", error);
}

bool LocalGamesService::signInNow() {
    if (options_.refuseSignIn || !db_) return false;
    std::optional<store::SqliteError> error;
    auto statement = db_->prepare(signInSql, error);
    if (statement) error = statement->bind(1, std::string_view(localPlayerName)).bind(2, utcNow()).run();
    if (error) return failed("signing in to", error);
    // Set only once the row is written, so a failed write leaves the flag as it was.
    signedIn_ = true;
    return true;
}

bool LocalGamesService::unlockNow(const std::string& achievement, double percent) {
    if (!signedIn_ || !db_ || achievement.empty()) return false;
    std::optional<store::SqliteError> error;
    auto statement = db_->prepare(progressSql, error);
    // Reports of 40, 100 and then 30 leave progress at 100 with the time of the second report.
    if (statement) error = statement->bind(1, achievement).bind(2, wholePercent(percent)).bind(3, utcNow()).run();
    return error ? failed("reporting an achievement to", error) : true;
}

bool LocalGamesService::recordScoreNow(std::int64_t score, const std::string& leaderboard) {
    if (!signedIn_ || !db_ || leaderboard.empty()) return false;
    std::optional<store::SqliteError> error;
    auto statement = db_->prepare(scoreSql, error);
    // With 50 stored, a report of 70 changes nothing yet still succeeds, since the skipped update
    // is no error; 45 replaces both score and date.
    if (statement) error = statement->bind(1, leaderboard).bind(2, score).bind(3, utcNow()).run();
    return error ? failed("reporting a score to", error) : true;
}

platform::GamesRecords LocalGamesService::readRecords() {
    platform::GamesRecords records;
    // Signed out, the result is empty even if the file holds rows.
    if (!signedIn_ || !db_) return records;
    std::optional<store::SqliteError> error;
    if (auto unlocked = db_->prepare(unlockedSql, error)) {
        while (unlocked->step(error)) records.unlocked[unlocked->columnText(0)] = unlocked->columnText(1);
    }
    if (auto best = db_->prepare(bestSql, error); best && !error) {
        while (best->step(error)) records.best[best->columnText(0)] = {best->columnInt(1), best->columnText(2)};
    }
    // step() also ends the loops on an error, so it is checked here; rows read before it are still
    // returned.
    if (error) failed("reading the records of", error);
    return records;
}

} // namespace engine::games
