// The save's folder in the browser: kept in IndexedDB, loaded before the game starts, written back after each save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine::web {

/// The browser's persistent folder (emscripten's IDBFS at `mountPoint`). The game's SQLite files
/// live in it as in any folder; a save is durable only once IndexedDB has the folder, which the
/// browser confirms later, so each save is counted twice: when it was asked to be written back
/// (saves()) and when IndexedDB confirmed it (durableSaves()). Call on the main thread only.
class SaveSync {
public:
    /// Mounts the folder and loads it from IndexedDB; `ready` runs once it is loaded (with "" or
    /// the browser's error, after which the folder starts empty and still works).
    SaveSync(std::string mountPoint, std::function<void(const std::string& error)> ready);
    SaveSync(const SaveSync&) = delete;
    SaveSync& operator=(const SaveSync&) = delete;

    const std::string& mountPoint() const { return mountPoint_; }
    /// Writes the folder back to IndexedDB: at once, or right after the write-back in progress.
    void writeBack();
    /// Write-backs asked for, and those IndexedDB has confirmed (each confirmation covers every
    /// write-back asked for before it started).
    std::uint32_t saves() const { return asked_; }
    std::uint32_t durableSaves() const { return durable_; }
    /// The browser's last write-back error, or "".
    const std::string& lastError() const { return lastError_; }

    /// Called by the browser when a load or write-back ended; `error` is "" when it went well.
    void finished(const std::string& error);

private:
    void start();

    std::string mountPoint_;
    std::function<void(const std::string&)> ready_;
    bool loading_ = true;
    bool running_ = false;
    bool again_ = false;
    std::uint32_t asked_ = 0;
    std::uint32_t covered_ = 0;  ///< write-backs the one in progress covers
    std::uint32_t durable_ = 0;
    std::string lastError_;
};

} // namespace engine::web
