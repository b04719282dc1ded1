// The save store on SQLite: every value in memory, pending changes written at save().
#include "engine/store/SqliteStore.h"

#include "engine/store/MoveAside.h"
#include "engine/store/SaveSchema.h"

#include <chrono>
#include <system_error>

namespace engine::store {

namespace {

// Each try waits out the connection's busy timeout: together they ride out another program that
// holds the file for a moment (the support tool, a second store creating the same save).
constexpr int busyTries = 5;

std::string quoted(const std::filesystem::path& path) {
    return '\'' + path.string() + '\'';
}

bool stillBusy(const std::optional<SqliteError>& error) {
    return error && error->meansBusy();
}

bool stillBusy(const SaveContents& contents) {
    return contents.busy;
}

// Runs `attempt` again while another connection holds the file, up to busyTries times.
template <class Attempt>
auto untilFree(Attempt attempt) {
    // The first attempt counts as one of the tries: with busyTries at 5 there are at most four
    // repeats, about five seconds if each waits out one 1000 ms timeout. The last result is
    // returned even when still busy, so callers must check it, and `attempt` must be fit to run
    // more than once.
    auto result = attempt();
    for (int tries = 1; tries < busyTries && stillBusy(result); ++tries) {
        result = attempt();
    }
    return result;
}

} // namespace

SqliteStore::SqliteStore(std::filesystem::path path, platform::Log& log, BeforeCreating beforeCreating)
    : path_(std::move(path)), log_(log) {
    open(beforeCreating);
}

SqliteStore::~SqliteStore() {
    // The members are still alive here, so this save also calls the observer; whatever its
    // callbacks capture must outlive the store. The result is dropped, so a failure shows only in
    // the log.
    save();
}

// Reads and judges the file before anything is written to it; only a save that is ours or blank
// reaches makeWritable(). Each early return leaves db_ empty and a reason in unreachable_, and the
// store then works from memory.
void SqliteStore::open(const BeforeCreating& beforeCreating) {
    std::error_code folderError;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), folderError);
    }
    if (folderError) {
        goOffline("cannot create its folder: " + folderError.message());
        return;
    }
    if (!connect()) {
        return;
    }
    SaveContents contents = untilFree([&] { return readSave(*db_); });
    if (contents.state == SaveContents::State::Unreachable || contents.state == SaveContents::State::Newer) {
        closeUntouched();
        goOffline(contents.state == SaveContents::State::Newer ? contents.problem + "; it is left as it is"
                                                               : contents.problem);
        return;
    }
    if (contents.state == SaveContents::State::Damaged) {
        // Closed before the rename so that this store does not hold the file being moved.
        // Checkpointing is still off, so closing does not fold the log into the damaged file.
        db_.reset();
        if (!setAside(contents.problem) || !connect()) {
            return;
        }
        // connect() has just opened a new file at the old path, so it is taken as blank without
        // another read; createOrRead() checks again inside its transaction.
        contents = SaveContents{SaveContents::State::Blank, {}, {}};
    }
    makeWritable(std::move(contents), beforeCreating);
}

bool SqliteStore::connect() {
    std::error_code ignored;
    // Has to be asked before opening, because the connection may create the log itself and
    // closeUntouched() must tell the two cases apart.
    logWasThere_ = std::filesystem::exists(companionFile(path_, "-wal"), ignored);
    std::optional<SqliteError> error;
    db_ = SqliteConnection::open(path_, error);
    if (!db_) {
        goOffline(error->message);
        return false;
    }
    // Until the file is known to be ours, closing must leave it exactly as it was found.
    db_->setCheckpointOnClose(false);
    return true;
}

void SqliteStore::closeUntouched() {
    // A log this connection made holds nothing; closing with a checkpoint lets SQLite remove it
    // (and its index) again without writing to the file. A log that was there is not ours to fold.
    if (!logWasThere_) db_->setCheckpointOnClose(true);
    db_.reset();
}

// Call with db_ already closed. On failure the store goes offline and no fresh save is started, so
// the damaged file is not written over.
bool SqliteStore::setAside(const std::string& problem) {
    const SetAside moved = moveAside(path_, std::chrono::system_clock::now());
    if (!moved.error.empty()) {
        goOffline("it is damaged: " + problem + "; setting it aside failed: " + moved.error);
        return false;
    }
    log_.error("save file " + quoted(path_) + " is damaged (" + problem + "); moved it to " +
               quoted(moved.destination) + " and started a fresh save");
    return true;
}

void SqliteStore::makeWritable(SaveContents contents, const BeforeCreating& beforeCreating) {
    // Remembered now because createOrRead() replaces `contents`. If another program creates the
    // save with 3 keys in between, `blank` stays true but the values are not empty, and the log
    // says "opened with 3 keys" instead of "created".
    const bool blank = contents.state == SaveContents::State::Blank;
    auto error = untilFree([&] { return configureWrites(*db_); });
    if (!error && blank) {
        if (beforeCreating) beforeCreating();
        contents = untilFree([&] { return createOrRead(*db_); });
        if (contents.state != SaveContents::State::Ours) {
            db_.reset();
            goOffline(contents.problem);
            return;
        }
    }
    // An error from configureWrites() is kept and skips the test. A layout created just now is
    // tested too.
    error = error ? error : untilFree([&] { return writeTest(*db_); });
    if (error) {
        db_.reset();
        goOffline(error->message);
        return;
    }
    // Values are taken over only after the write test, so a store that goes offline starts out
    // with no keys.
    values_ = std::move(contents.values);
    // From here on the file is known to be ours and to take writes, so closing may fold the log
    // into it.
    db_->setCheckpointOnClose(true);
    log_.info("save file " + quoted(path_) +
              (blank && values_.empty() ? " created" : " opened with " + std::to_string(values_.size()) + " keys"));
}

// Only records the reason. db_ must be empty by then, since connected(), problem() and save() go
// by db_ and not by this text.
void SqliteStore::goOffline(const std::string& reason) {
    unreachable_ = reason;
}

std::string SqliteStore::problem() const {
    return db_ ? std::string() : "save file " + quoted(path_) + " cannot be used (" + unreachable_ + ")";
}

// Null for a missing key and also for a value of another type: after setInt("hp", 7),
// getFloat("hp", 1.5f) returns 1.5 although hasKey("hp") is true.
template <class Kind>
const Kind* SqliteStore::find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : std::get_if<Kind>(&found->second);
}

std::int32_t SqliteStore::getInt(std::string_view key, std::int32_t fallback) const {
    const auto* value = find<std::int32_t>(key);
    return value != nullptr ? *value : fallback;
}

float SqliteStore::getFloat(std::string_view key, float fallback) const {
    const auto* value = find<float>(key);
    return value != nullptr ? *value : fallback;
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
    const auto* value = find<std::string>(key);
    return value != nullptr ? *value : std::string(fallback);
}

// The setters all come through here. A new value may change the key's type, and the key becomes
// pending even when the value is the same as before.
void SqliteStore::put(std::string_view key, StoredValue value) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        found->second = std::move(value);
    }
    pending_.emplace(key);
}

void SqliteStore::setInt(std::string_view key, std::int32_t value) {
    put(key, value);
}

void SqliteStore::setFloat(std::string_view key, float value) {
    put(key, value);
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    put(key, std::string(value));
}

bool SqliteStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SqliteStore::deleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found != values_.end()) {
        values_.erase(found);
        // The key stays pending though its value is gone: writeChanges() finds it absent from
        // values_ and deletes it from the file. Deleting an unknown key leaves nothing to write.
        pending_.emplace(key);
    }
}

bool SqliteStore::save() {
    // Nothing pending counts as success, even offline, and neither the file nor the observer is
    // touched.
    if (pending_.empty()) {
        return true;
    }
    const std::string kept = "; " + std::to_string(pending_.size()) + " changes kept for the next save";
    if (!db_) {
        log_.error("cannot save to " + quoted(path_) + ": " + unreachable_ + kept);
        return false;
    }
    if (saveObserver_.saving) saveObserver_.saving(values_, pending_);
    const auto error = writeChanges(*db_, values_, pending_);
    // Reported on failure too, so each `saving` call is followed by a `saved` call when both are
    // set.
    if (saveObserver_.saved) saveObserver_.saved(!error);
    if (error) {
        log_.error("saving to " + quoted(path_) + " failed: " + error->message + kept);
        return false;
    }
    // Cleared only after the commit. After a failure the keys stay pending, and the next save()
    // writes whatever values they have by then.
    pending_.clear();
    return true;
}

} // namespace engine::store
