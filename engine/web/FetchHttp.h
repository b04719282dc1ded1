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
/// client's: per lane as many requests at once as its workers and queue hold (more are refused
/// at once), its connect, write and read timeouts together as the time a request may take, and
/// its longest body (a longer reply is cancelled as it streams in and fails, with empty text).
class FetchHttp final : public platform::Http {
public:
    FetchHttp();
    /// Requests still in flight never complete: their replies are dropped when they come.
    ~FetchHttp() override;
    FetchHttp(const FetchHttp&) = delete;
    FetchHttp& operator=(const FetchHttp&) = delete;

    std::shared_ptr<const platform::HttpRequest> get(std::string_view url,
                                                     platform::HttpLane lane = platform::HttpLane::Reads) override;
    /// Marks every request that finished since the last call as done, with its text.
    void deliverCompleted();
    /// Requests started and not yet delivered, over both lanes.
    std::size_t pending() const { return pending_[0] + pending_[1]; }

    class Request;
    /// Replies that came and wait for deliverCompleted(); shared with the fetches in flight.
    struct Inbox {
        struct Reply {
            std::shared_ptr<Request> request;
            std::string text;
            std::size_t lane = 0;
        };
        std::vector<Reply> replies;
        std::size_t longestBody = 0;
    };

private:
    std::shared_ptr<Inbox> inbox_;
    std::size_t pending_[2] = {0, 0};  ///< per lane
    std::size_t limit_ = 0;            ///< per lane
    unsigned long timeoutMs_ = 0;
};

} // namespace engine::web
