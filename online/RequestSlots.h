// A bound on one component's requests of one kind in flight.
#pragma once

#include "platform/Http.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace online {

/// At most `limit` requests of one kind pending at once. With a slow or unreachable server a new
/// request every frame would otherwise pile up sockets and memory without end; a request that
/// finds no free slot is not sent, which its sequence treats exactly like a failed request.
class RequestSlots {
public:
    /// `lane`: the engine's workers these requests wait for; uploads have their own, so a slow
    /// read path cannot hold them up.
    RequestSlots(std::size_t limit, platform::HttpLane lane) : limit_(limit), lane_(lane) {}

    /// A GET of `url` on `http`, or nullptr when `limit` requests are still pending.
    std::shared_ptr<const platform::HttpRequest> start(platform::Http& http, std::string_view url);
    /// Requests started through this and not yet done, as of the last start().
    std::size_t inFlight() const { return pending_.size(); }

private:
    std::size_t limit_;
    platform::HttpLane lane_;
    std::vector<std::shared_ptr<const platform::HttpRequest>> pending_;
};

} // namespace online
