// The engine's HTTP GET service in the browser: the browser's fetch, within the desktop client's bounds.
#pragma once

#include "platform/Http.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::web {

/// platform::Http on the browser's fetch. The browser completes requests between frames;
/// their replies are handed over only in deliverCompleted(), so a request's done flag and text
/// change at the start of a frame, as with the desktop's client. The bounds are the desktop
/// client's: as many requests at once as its workers and queue hold (more are refused at once),
/// and its connect, write and read timeouts together as the time a request may take.
class FetchHttp final : public platform::Http {
public:
    FetchHttp();
    /// Requests still in flight never complete: their replies are dropped when they come.
    ~FetchHttp() override;
    FetchHttp(const FetchHttp&) = delete;
    FetchHttp& operator=(const FetchHttp&) = delete;

    std::shared_ptr<const platform::HttpRequest> get(std::string_view url) override;
    /// Marks every request that finished since the last call as done, with its text.
    void deliverCompleted();
    /// Requests started and not yet delivered.
    std::size_t pending() const { return pending_; }

    class Request;
    /// Replies that came and wait for deliverCompleted(); shared with the fetches in flight.
    struct Inbox {
        std::vector<std::pair<std::shared_ptr<Request>, std::string>> replies;
    };

private:
    std::shared_ptr<Inbox> inbox_;
    std::size_t pending_ = 0;
    std::size_t limit_ = 0;
    unsigned long timeoutMs_ = 0;
};

} // namespace engine::web
