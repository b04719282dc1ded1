// The position kept in Redis, so that several servers behind one load balancer serve the same one.
#pragma once

#include "engine/posserver/PositionStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

struct redisContext;

namespace engine::posserver {

/// Where Redis listens: "redis://HOST:PORT[/DB]".
struct RedisAddress {
    std::string host;
    int port = 6379;
    int db = 0;
    std::string text() const;
};

/// The address in `url`, or nothing with `error` set to one line saying what is wrong.
std::optional<RedisAddress> parseRedisAddress(std::string_view url, std::string& error);

/// Keeps x, y and the write count in one Redis hash ("orvball:position"); every write is one
/// script that sets all three and publishes them on "orvball:position:changed". Reads come from a
/// local copy that the subscription keeps fresh, so they cost no round trip. Two threads of its
/// own talk to Redis, so a slow or lost Redis never holds up an event loop: writes are queued
/// and answered at once. With Redis gone, reads answer the last copy, writes are refused, one line
/// a minute is logged and both connections are tried again every 100 ms. Writes accepted in the
/// moment before the connection drops are lost with it (counted as store errors), as Redis's own
/// unsaved position is when it goes down. A Redis that answers nothing for `replyTimeout` is taken
/// for gone; one that is only slow keeps writes waiting, up to `mostQueued`, and applies them all.
class RedisStore final : public PositionStore {
public:
    static constexpr std::size_t mostQueued = 8192;
    /// Writes sent to Redis in one go, on top of those queued.
    static constexpr std::size_t batchSize = 512;

    /// `log` receives the lines about the connection; it may be empty.
    RedisStore(RedisAddress address, std::function<void(const std::string&)> log,
               std::chrono::milliseconds replyTimeout = std::chrono::seconds(1));
    ~RedisStore() override;
    RedisStore(const RedisStore&) = delete;
    RedisStore& operator=(const RedisStore&) = delete;

    Position read() const override;
    bool write(const std::string& x, const std::string& y) override;
    std::uint64_t errors() const override { return errors_.load(std::memory_order_relaxed); }
    std::size_t queued() const override;
    /// Whether both connections are up, so that writes are taken.
    bool connected() const { return writerUp_.load() && watcherUp_.load(); }

private:
    using Write = std::pair<std::string, std::string>;

    void writerLoop();
    void watcherLoop();
    void dropQueued();
    bool sendBatch(redisContext& context, std::deque<Write>& batch);
    redisContext* connect(const char* purpose);
    bool loadScript(redisContext& context);
    bool resync();
    void watch(redisContext& context);
    void apply(std::string_view message);
    void failed(const std::string& what);
    bool pause(std::chrono::milliseconds time);

    RedisAddress address_;
    std::function<void(const std::string&)> log_;
    std::chrono::milliseconds replyTimeout_;
    mutable std::mutex copyMutex_;
    Position copy_;
    mutable std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::deque<Write> queue_;
    std::size_t sending_ = 0;  ///< writes taken from the queue and not yet confirmed
    bool stopping_ = false;
    bool stale_ = false;  ///< the writer's connection must be made again
    std::string scriptSha_;
    std::atomic<bool> writerUp_{false};
    std::atomic<bool> watcherUp_{false};
    std::atomic<std::uint64_t> errors_{0};
    std::mutex logMutex_;
    std::optional<std::chrono::steady_clock::time_point> lastLog_;
    bool down_ = false;
    std::thread writer_;
    std::thread watcher_;
};

} // namespace engine::posserver
