// The engine's HTTP GET service: a small pool of workers with kept-alive connections.
#include "engine/http/HttpClient.h"

namespace engine::http {

// `reply` is written by a worker before it hands the request over under the mutex; `done_` and
// `text_` are written by the game thread in deliverCompleted() only.
class HttpClient::Request final : public platform::HttpRequest {
public:
    bool done() const override { return done_; }
    const std::string& text() const override { return text_; }

    void complete() {
        text_ = std::move(reply);
        done_ = true;
    }

    std::string reply;

private:
    bool done_ = false;
    std::string text_;
};

HttpClient::HttpClient(HttpClientSettings settings) : settings_(settings) {
    if (settings_.workers == 0) settings_.workers = 1;
}

void HttpClient::startWorkers() {
    for (std::size_t i = 0; i < settings_.workers; ++i) {
        connections_.push_back(std::make_unique<Connection>(settings_.timeouts));
    }
    for (auto& connection : connections_) {
        workers_.emplace_back([this, c = connection.get()] { work(*c); });
    }
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& connection : connections_) connection->abort();
    for (auto& worker : workers_) worker.join();
}

std::shared_ptr<const platform::HttpRequest> HttpClient::get(std::string_view url) {
    auto request = std::make_shared<Request>();
    if (!splitAddress(url)) {
        request->complete();
        return request;
    }
    // A game that never asks for anything runs no threads.
    if (workers_.empty()) startWorkers();
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= settings_.maxQueued) {
            request->complete();
            return request;
        }
        queue_.push_back(Job{request, std::string(url)});
        wake = idle_ > 0 && !wakeSent_;
        wakeSent_ = wakeSent_ || wake;
    }
    ++pending_;
    // One wake per burst: the worker that takes a job wakes the next while more are queued, so
    // the game thread pays for at most one wake-up however many requests a frame starts.
    if (wake) wake_.notify_one();
    return request;
}

void HttpClient::deliverCompleted() {
    std::vector<std::shared_ptr<Request>> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    for (auto& request : finished) request->complete();
    pending_ -= finished.size();
}

std::size_t HttpClient::arrived() const {
    std::lock_guard lock(mutex_);
    return finished_.size();
}

std::size_t HttpClient::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void HttpClient::work(Connection& connection) {
    for (;;) {
        Job job;
        bool wakeNext = false;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --idle_;
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            wakeNext = !queue_.empty() && idle_ > 0;
            wakeSent_ = wakeNext;
        }
        if (wakeNext) wake_.notify_one();
        Reply reply = connection.get(job.url);
        job.request->reply = reply.status == 0 ? std::string{} : std::move(reply.body);
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(job.request));
    }
}

} // namespace engine::http
