// The position server: keeps the last x and y written and serves them back, over HTTP.
#pragma once

#include "engine/posserver/EventLoop.h"
#include "engine/posserver/PositionStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>


namespace engine::posserver {

/// How the server listens and reports.
struct ServerSettings {
    std::string bind = "127.0.0.1";
    int port = 8740;                  ///< 0 picks a free port (see PositionServer::port())
    std::string basePath = "/orvball/";  ///< folder the four paths live under; starts and ends with "/"
    std::size_t threads = 0;          ///< event loops (threads); 0: one per core the process may use
    std::size_t maxTarget = 1024;     ///< longest request target (path and query) in bytes; longer gets 414
    std::size_t maxHeaders = 64;      ///< most header lines; more gets 431
    LoopTimes times;                  ///< request deadline, idle keep-alive, lingering close
    std::chrono::milliseconds reportEvery{60000};
    /// Receives one line of counts per reportEvery; may be empty. Called on the reporting thread.
    std::function<void(const std::string&)> report;
};

/// Whether `path` is usable as a base path: starts and ends with "/", made of
/// "A-Z a-z 0-9 - _ . /" with no empty, "." or ".." segment.
bool validBasePath(std::string_view path);

/// Whether the decoded query value `text` is a number the server keeps: an optional sign,
/// digits with at most one decimal separator ("." or ","), an optional exponent, within the
/// range of a 32-bit float (what clients read it as),
/// at most 64 characters. The text is kept and served back exactly as written, so clients of
/// one culture read what they wrote.
bool acceptableNumber(std::string_view text);

/// Counts since the server started.
struct ServerCounts {
    std::uint64_t requests = 0;  ///< every request answered
    std::uint64_t writes = 0;    ///< "ajaxwrite.php" accepted
    std::uint64_t rejected = 0;  ///< 400: x or y missing or not a number
    std::uint64_t reads = 0;     ///< "readx.php", "ready.php" and "ajax.php"
    std::uint64_t notFound = 0;  ///< 404
    std::uint64_t tooLarge = 0;  ///< 414 and 431
    std::uint64_t unavailable = 0;  ///< 503: a write the store could not take
};

/// The server. GET under the base path:
///   ajaxwrite.php?x=X&y=Y  keeps X and Y (percent-decoded), answers 200 "OK"; 400 and no change
///                          when either is missing or not a number
///   readx.php, ready.php   the last X and Y kept, "0" before the first write
///   ajax.php               the number of writes accepted since the start, as a whole number
///                          (held at 2147483647 beyond it)
/// and GET /metrics (outside the base path) the counts and open connections in Prometheus's
/// text format. Anything else gets 404. The position lives in a PositionStore (memory by default). Connections are served by a few event
/// loops, so idle, slow or silent clients hold a descriptor each and no thread.
class PositionServer {
public:
    /// Keeps the position in `store`; in memory when it is null.
    explicit PositionServer(ServerSettings settings, std::unique_ptr<PositionStore> store = nullptr);
    /// Stops if still running.
    ~PositionServer();
    PositionServer(const PositionServer&) = delete;
    PositionServer& operator=(const PositionServer&) = delete;

    /// Binds and starts serving on background threads; connections are accepted once it returns.
    /// On failure returns a message naming the address and what went wrong.
    std::optional<std::string> start();
    /// Stops accepting, ends the connections and the reporting, and joins the threads.
    void stop();
    /// The port bound (the chosen one when the settings asked for 0); 0 before start().
    int port() const { return port_; }
    ServerCounts counts() const;
    /// Connections open now, over all loops.
    std::size_t connections() const;
    /// "http://BIND:PORT/BASE/": what the game's position-server setting should be.
    std::string baseAddress() const;

private:
    struct Counters;
    class Router;

    int listenSocket(std::string& error);
    void reportLoop();

    ServerSettings settings_;
    std::unique_ptr<PositionStore> store_;
    std::vector<std::unique_ptr<Router>> routers_;
    std::vector<std::unique_ptr<EventLoop>> loops_;
    std::vector<std::thread> threads_;
    std::thread reporter_;
    int listen_ = -1;
    std::mutex reportMutex_;
    std::condition_variable reportWake_;
    bool stopping_ = false;
    int port_ = 0;
};

/// The /metrics reply: every count as a Prometheus counter, the open connections as a gauge.
std::string metricsText(const ServerCounts& counts, std::size_t connections, std::uint64_t storeErrors = 0,
                        std::size_t storeQueued = 0);

/// One report line: the counts of the last period and the total of accepted writes.
std::string reportLine(const ServerCounts& now, const ServerCounts& before, std::chrono::milliseconds period);

} // namespace engine::posserver
