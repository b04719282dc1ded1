// The save store on SQLite: every value in memory, pending changes written at save().
#pragma once

#include "engine/store/SqliteConnection.h"
#include "engine/store/StoredValue.h"
#include "platform/Log.h"
#include "platform/Store.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine::store {

/// A platform::Store kept in one SQLite file. All values are loaded at construction; reads and
/// writes touch memory only, save() writes the changed keys in one durable transaction.
/// Single-threaded: call from the game thread only.
class SqliteStore final : public platform::Store {
public:
    /// Opens the save at `path`, creating it and its folder when missing. A file that is not a
    /// save of this format is renamed aside (see moveAside()) and a fresh save started, with one
    /// error line in `log`. When the file cannot be reached at all the store works in memory and
    /// every save() fails. `log` must outlive the store.
    SqliteStore(std::filesystem::path path, platform::Log& log);
    /// Saves what is pending, as a clean quit does.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    bool save() override;

    /// Every key with the value reads see now, sorted by key. Valid until the next write.
    const StoredValues& values() const { return values_; }
    /// Whether the file is open; when not (see the constructor), every save() fails.
    bool connected() const { return db_ != nullptr; }
    /// The file this store reads and writes.
    const std::filesystem::path& path() const { return path_; }

    /// Told of each save() that wrote something, right after its transaction committed: every value
    /// as it now is, and the keys that save wrote (a key absent from `values` was deleted).
    using FlushObserver = std::function<void(const StoredValues& values, const KeySet& written)>;
    void setFlushObserver(FlushObserver observer) { flushObserver_ = std::move(observer); }

private:
    void open();
    bool connect();
    bool setAside(const std::string& problem);
    void makeWritable(bool blank);
    void goOffline(const std::string& reason);
    void put(std::string_view key, StoredValue value);
    template <class Kind>
    const Kind* find(std::string_view key) const;

    std::filesystem::path path_;
    platform::Log& log_;
    std::unique_ptr<SqliteConnection> db_;
    // Why db_ is empty, for the log line of each failed save.
    std::string unreachable_;
    StoredValues values_;
    // Keys whose value (or absence) in values_ has not reached the file yet.
    KeySet pending_;
    FlushObserver flushObserver_;
};

} // namespace engine::store
