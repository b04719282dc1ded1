// The save store on SQLite: every value in memory, pending changes written at save().
#pragma once

#include "engine/store/SaveSchema.h"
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
    /// Called when the file was found blank, right before this store creates the save in it: the
    /// moment at which another program creating the same save would race it.
    using BeforeCreating = std::function<void()>;

    /// Opens the save at `path`, creating it and its folder when missing, and shows with a write
    /// that changes nothing that it takes writes. A file that is damaged or of another layout is
    /// renamed aside (see moveAside()) and a fresh save started, with one error line in `log`. A
    /// save of a newer format is never touched. When the file cannot be used (see problem()) the
    /// store works in memory, logs nothing at opening, and every save() fails with a line in
    /// `log`. `log` must outlive the store.
    SqliteStore(std::filesystem::path path, platform::Log& log, BeforeCreating beforeCreating = {});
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
    /// Why the file could not be used, as one line naming it; empty when connected().
    std::string problem() const;
    /// The file this store reads and writes.
    const std::filesystem::path& path() const { return path_; }

    /// Told of each save() that writes something: `saving` right before its transaction, with
    /// every value as it will be and the keys it writes (a key absent from `values` is deleted);
    /// `saved` right after, with whether the transaction committed.
    struct SaveObserver {
        std::function<void(const StoredValues& values, const KeySet& written)> saving;
        std::function<void(bool committed)> saved;
    };
    void setSaveObserver(SaveObserver observer) { saveObserver_ = std::move(observer); }

private:
    void open(const BeforeCreating& beforeCreating);
    bool connect();
    void closeUntouched();
    bool setAside(const std::string& problem);
    void makeWritable(SaveContents contents, const BeforeCreating& beforeCreating);
    void goOffline(const std::string& reason);
    void put(std::string_view key, StoredValue value);
    template <class Kind>
    const Kind* find(std::string_view key) const;

    std::filesystem::path path_;
    platform::Log& log_;
    std::unique_ptr<SqliteConnection> db_;
    // Whether the write-ahead log was there before connect() opened the file.
    bool logWasThere_ = false;
    // Why db_ is empty: problem(), and the log line of each failed save.
    std::string unreachable_;
    StoredValues values_;
    // Keys whose value (or absence) in values_ has not reached the file yet.
    KeySet pending_;
    SaveObserver saveObserver_;
};

} // namespace engine::store
