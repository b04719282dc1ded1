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

void HttpClient::startWorkers(Lane& lane) {
    for (std::size_t i = 0; i < settings_.workers; ++i) {
        lane.connections.push_back(std::make_unique<Connection>(settings_.timeouts, settings_.limits, settings_.trust));
    }
    for (auto& connection : lane.connections) {
        lane.workers.emplace_back([this, &lane, c = connection.get()] { work(lane, *c); });
    }
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    for (Lane& lane : lanes_) {
        lane.wake.notify_all();
        for (auto& connection : lane.connections) connection->abort();
    }
    for (Lane& lane : lanes_)
        for (auto& worker : lane.workers) worker.join();
}

std::shared_ptr<const platform::HttpRequest> HttpClient::get(std::string_view url, platform::HttpLane which) {
    auto request = std::make_shared<Request>();
    if (!splitAddress(url)) {
        request->complete();
        return request;
    }
    Lane& lane = lanes_[which == platform::HttpLane::Uploads ? 1 : 0];
    // A game that never asks for anything runs no threads.
    if (lane.workers.empty()) startWorkers(lane);
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (lane.queue.size() >= settings_.maxQueued) {
            request->complete();
            return request;
        }
        lane.queue.push_back(Job{request, std::string(url)});
        wake = lane.idle > 0 && !lane.wakeSent;
        lane.wakeSent = lane.wakeSent || wake;
    }
    ++pending_;
    // One wake per burst: the worker that takes a job wakes the next while more are queued, so
    // the game thread pays for at most one wake-up however many requests a frame starts.
    if (wake) lane.wake.notify_one();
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
    return lanes_[0].queue.size() + lanes_[1].queue.size();
}

void HttpClient::work(Lane& lane, Connection& connection) {
    for (;;) {
        Job job;
        bool wakeNext = false;
        {
            std::unique_lock lock(mutex_);
            ++lane.idle;
            lane.wake.wait(lock, [&] { return stopping_ || !lane.queue.empty(); });
            --lane.idle;
            if (stopping_) return;
            job = std::move(lane.queue.front());
            lane.queue.pop_front();
            wakeNext = !lane.queue.empty() && lane.idle > 0;
            lane.wakeSent = wakeNext;
        }
        if (wakeNext) lane.wake.notify_one();
        Reply reply = connection.get(job.url);
        job.request->reply = reply.status == 0 ? std::string{} : std::move(reply.body);
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(job.request));
    }
}

} // namespace engine::http
