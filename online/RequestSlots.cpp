// A bound on one component's requests of one kind in flight.
#include "online/RequestSlots.h"

namespace online {

std::shared_ptr<const platform::HttpRequest> RequestSlots::start(platform::Http& http, std::string_view url) {
    // Counted by the requests themselves, not by their sequences: a sequence stopped with its
    // object leaves its request on the wire, and that request still holds a socket.
    std::erase_if(pending_, [](const auto& request) { return request->done(); });
    if (pending_.size() >= limit_) return nullptr;
    auto request = http.get(url, lane_);
    if (!request->done()) pending_.push_back(request);
    return request;
}

} // namespace online
