// One thread's share of the position server's connections, driven by epoll.
#pragma once

#include "engine/posserver/RequestHead.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

struct epoll_event;

namespace engine::posserver {

/// Timing of a loop's connections.
struct LoopTimes {
    /// From the first byte of a request (or the accept) until its reply is handed to the kernel;
    /// a client that has not sent a whole request by then is disconnected, however it trickles.
    std::chrono::milliseconds request{5000};
    /// A kept-alive connection with nothing to do is closed after this.
    std::chrono::milliseconds idle{15000};
    /// After an error reply, how long the rest of what the client sends is read and dropped, so
    /// that closing with unread bytes does not reset the connection before the reply is read.
    std::chrono::milliseconds linger{1000};
};

/// What the server makes of requests. Called on the loop's thread; each loop has its own.
class RequestHandler {
public:
    virtual ~RequestHandler() = default;
    /// Answers a complete request: appends the body to `body` and returns the status.
    virtual int answer(const RequestHead& head, std::string& body) = 0;
    /// A request refused with `status` before it was complete (see HeadResult): appends the body.
    virtual void refused(int status, std::string& body) = 0;
};

/// Accepts from a shared listening socket (each loop waits on it exclusively, so one wakes per
/// connection) and serves its connections until stop(). Requests on a connection are answered in
/// order, pipelined ones included, and a request followed by a half-close is still answered.
class EventLoop {
public:
    /// `handler` must outlive the loop.
    EventLoop(int listenSocket, const HeadLimits& limits, const LoopTimes& times, RequestHandler& handler);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    /// Whether the loop could be set up; run() returns at once when not.
    bool ready() const { return epoll_ >= 0 && wake_ >= 0; }
    /// Serves until stop(); closes every connection on the way out.
    void run();
    /// Makes run() return soon; any thread.
    void stop();
    /// Connections open now.
    std::size_t connections() const { return open_.load(std::memory_order_relaxed); }

private:
    struct Connection;
    /// Connections waiting on the same length of time, oldest first, so the front expires first.
    struct Deadlines {
        std::chrono::milliseconds length;
        std::list<Connection*> order;
    };

    void accept();
    void onEvent(Connection& c, std::uint32_t events);
    void readFrom(Connection& c);
    void answerAll(Connection& c, std::string_view bytes);
    bool answerOne(Connection& c, std::string_view& bytes);
    void reply(int status, std::string_view body, bool close, bool oldVersion);
    bool flush(Connection& c);
    void settle(Connection& c);
    void watch(Connection& c);
    void pauseAccepting();
    void startLinger(Connection& c);
    void schedule(Connection& c, Deadlines& list);
    void expire();
    void close(Connection& c);
    int waitMilliseconds() const;

    int listen_;
    int epoll_ = -1;
    int wake_ = -1;
    HeadLimits limits_;
    RequestHandler& handler_;
    Deadlines request_;
    Deadlines idle_;
    Deadlines linger_;
    std::vector<std::unique_ptr<Connection>> byFd_;
    std::string out_;
    std::string body_;
    std::unique_ptr<char[]> in_;
    std::chrono::steady_clock::time_point now_;
    std::chrono::steady_clock::time_point acceptAgainAt_{};
    bool accepting_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> open_{0};
};

} // namespace engine::posserver
