// Where the position server keeps the last position: in its own memory, or in a store it shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace engine::posserver {

/// The last x and y written, as written, and the number of writes accepted.
struct Position {
    std::string x = "0";
    std::string y = "0";
    std::uint64_t writes = 0;
};

/// The server's store. Both calls come from the event loops, so neither may wait on I/O.
class PositionStore {
public:
    virtual ~PositionStore() = default;
    /// The last position known here.
    virtual Position read() const = 0;
    /// Takes a checked x and y. False when the store cannot take writes now (the client gets 503).
    virtual bool write(const std::string& x, const std::string& y) = 0;
    /// Failures of the store since the start (connections lost, commands refused).
    virtual std::uint64_t errors() const { return 0; }
    /// Writes accepted and not yet kept (waiting for a shared store).
    virtual std::size_t queued() const { return 0; }
};

/// The default store: one process, nothing shared, nothing that can fail.
class MemoryStore final : public PositionStore {
public:
    Position read() const override {
        std::lock_guard lock(mutex_);
        return position_;
    }
    bool write(const std::string& x, const std::string& y) override {
        std::lock_guard lock(mutex_);
        position_.x = x;
        position_.y = y;
        ++position_.writes;
        return true;
    }

private:
    mutable std::mutex mutex_;
    Position position_;
};

} // namespace engine::posserver
