// The saved-data store: the one place where state outlives a launch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// Persistent key-value store of three kinds of value (32-bit integer, 32-bit float, string).
/// A key holds one kind at a time. Writes are seen by reads at once but reach the disk only at
/// save() (and when the application ends cleanly). Reading an absent key, or a key that holds
/// another kind, yields the given default. Owned by the engine; valid for the engine's lifetime.
class Store {
public:
    virtual ~Store() = default;

    /// Integer under `key`, or `fallback` when absent or of another kind.
    virtual std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const = 0;
    /// Float under `key`, or `fallback` when absent or of another kind.
    virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
    /// String under `key`, or `fallback` when absent or of another kind.
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;

    /// Sets `key` to an integer, replacing any value of any kind.
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    /// Whether `key` holds a value of any kind (pending writes and deletions included).
    virtual bool hasKey(std::string_view key) const = 0;
    /// Removes `key`; nothing happens when it is absent.
    virtual void deleteKey(std::string_view key) = 0;

    /// Makes every pending write and deletion durable in one transaction; returns once durable.
    /// Returns false (and logs why) when the disk refused; the writes stay pending for the next save.
    virtual bool save() = 0;
};

} // namespace platform
