// The engine's HTTP GET service in the browser: the browser's fetch, within the desktop client's bounds.
#include "engine/web/FetchHttp.h"

#include "engine/http/HttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace engine::web {

class FetchHttp::Request final : public platform::HttpRequest {
public:
    bool done() const override { return done_; }
    const std::string& text() const override { return text_; }
    void finish(std::string text) {
        text_ = std::move(text);
        done_ = true;
    }

private:
    bool done_ = false;
    std::string text_;
};

namespace {

// What a fetch in flight carries to its callback; the callback frees it.
struct InFlight {
    std::weak_ptr<FetchHttp::Inbox> inbox;
    std::shared_ptr<FetchHttp::Request> request;
    std::size_t lane = 0;
};

void arrived(emscripten_fetch_t* fetch, bool replied) {
    auto* flight = static_cast<InFlight*>(fetch->userData);
    if (auto inbox = flight->inbox.lock()) {
        // A reply with any status is text (an error page too); no reply, or one past the
        // desktop's longest body, is empty.
        const bool kept = replied && fetch->status != 0 && fetch->numBytes <= inbox->longestBody;
        std::string text = kept ? std::string(fetch->data, static_cast<std::size_t>(fetch->numBytes)) : std::string{};
        inbox->replies.push_back({std::move(flight->request), std::move(text), flight->lane});
    }
    delete flight;
    emscripten_fetch_close(fetch);
}

bool absoluteWebAddress(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.substr(0, scheme.size()) == scheme && url.size() > scheme.size()) return true;
    }
    return false;
}

} // namespace

FetchHttp::FetchHttp() : inbox_(std::make_shared<Inbox>()) {
    const http::HttpClientSettings desktop;
    limit_ = desktop.workers + desktop.maxQueued;
    inbox_->longestBody = desktop.limits.body;
    timeoutMs_ = static_cast<unsigned long>(
        (desktop.timeouts.connect + desktop.timeouts.write + desktop.timeouts.read).count());
}

FetchHttp::~FetchHttp() = default;

std::shared_ptr<const platform::HttpRequest> FetchHttp::get(std::string_view url, platform::HttpLane lane) {
    auto request = std::make_shared<Request>();
    const std::size_t index = lane == platform::HttpLane::Uploads ? 1 : 0;
    if (!absoluteWebAddress(url) || pending_[index] >= limit_) {
        request->finish({});
        return request;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = timeoutMs_;
    attr.userData = new InFlight{inbox_, request, index};
    attr.onsuccess = [](emscripten_fetch_t* fetch) { arrived(fetch, true); };
    attr.onerror = [](emscripten_fetch_t* fetch) { arrived(fetch, true); };
    const std::string address(url);
    ++pending_[index];
    emscripten_fetch(&attr, address.c_str());
    return request;
}

void FetchHttp::deliverCompleted() {
    auto replies = std::move(inbox_->replies);
    inbox_->replies.clear();
    for (auto& reply : replies) {
        reply.request->finish(std::move(reply.text));
        --pending_[reply.lane];
    }
}

} // namespace engine::web
