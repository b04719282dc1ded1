// The engine's HTTP GET service: a small pool of workers with kept-alive connections.
#pragma once

#include "engine/http/Connection.h"
#include "platform/Http.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::http {

/// Settings of the pools, one per lane.
struct HttpClientSettings {
    std::size_t workers = 4;       ///< threads per lane, each with its own kept-alive connections
    std::size_t maxQueued = 64;    ///< requests of a lane waiting for a worker; more are refused at once
    ConnectionTimeouts timeouts;
    ReplyLimits limits;
    TlsTrust trust;  ///< the system's authorities unless code (a test) hands in its own
};

/// platform::Http on worker threads, a pool per lane started at the lane's first request. get() and deliverCompleted()
/// are called on the game thread; replies are handed over only in deliverCompleted(), so a
/// request's done flag and text change on the game thread alone.
class HttpClient final : public platform::Http {
public:
    explicit HttpClient(HttpClientSettings settings = {});
    /// Aborts requests in progress and joins the workers; pending handles never complete.
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<const platform::HttpRequest> get(std::string_view url,
                                                     platform::HttpLane lane = platform::HttpLane::Reads) override;
    /// Marks every request that finished since the last call as done, with its text. The device
    /// layer calls it once at the start of each frame.
    void deliverCompleted();
    /// Requests started and not yet delivered.
    std::size_t pending() const { return pending_; }
    /// Replies that have arrived and wait for deliverCompleted().
    std::size_t arrived() const;
    /// Requests that no worker has taken yet, over both lanes.
    std::size_t queued() const;

private:
    class Request;
    struct Job {
        std::shared_ptr<Request> request;
        std::string url;
    };

    /// One lane's queue and workers; guarded by the client's mutex.
    struct Lane {
        std::condition_variable wake;
        std::deque<Job> queue;
        std::size_t idle = 0;   ///< workers waiting for a job
        bool wakeSent = false;  ///< a wake-up is on its way and no job was taken since
        std::vector<std::unique_ptr<Connection>> connections;
        std::vector<std::thread> workers;
    };

    void startWorkers(Lane& lane);
    void work(Lane& lane, Connection& connection);

    HttpClientSettings settings_;
    mutable std::mutex mutex_;
    std::array<Lane, 2> lanes_;
    std::vector<std::shared_ptr<Request>> finished_;
    bool stopping_ = false;
    std::size_t pending_ = 0;  ///< game thread only
};

} // namespace engine::http
