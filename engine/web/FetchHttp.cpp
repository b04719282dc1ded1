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
};

void arrived(emscripten_fetch_t* fetch, bool replied) {
    auto* flight = static_cast<InFlight*>(fetch->userData);
    // A reply with any status is text (an error page too); no reply at all is empty.
    std::string text = replied && fetch->status != 0 ? std::string(fetch->data, fetch->numBytes) : std::string{};
    if (auto inbox = flight->inbox.lock()) inbox->replies.emplace_back(std::move(flight->request), std::move(text));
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
    timeoutMs_ = static_cast<unsigned long>(
        (desktop.timeouts.connect + desktop.timeouts.write + desktop.timeouts.read).count());
}

FetchHttp::~FetchHttp() = default;

std::shared_ptr<const platform::HttpRequest> FetchHttp::get(std::string_view url) {
    auto request = std::make_shared<Request>();
    if (!absoluteWebAddress(url) || pending_ >= limit_) {
        request->finish({});
        return request;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = timeoutMs_;
    attr.userData = new InFlight{inbox_, request};
    attr.onsuccess = [](emscripten_fetch_t* fetch) { arrived(fetch, true); };
    attr.onerror = [](emscripten_fetch_t* fetch) { arrived(fetch, true); };
    const std::string address(url);
    ++pending_;
    emscripten_fetch(&attr, address.c_str());
    return request;
}

void FetchHttp::deliverCompleted() {
    auto replies = std::move(inbox_->replies);
    inbox_->replies.clear();
    for (auto& [request, text] : replies) {
        request->finish(std::move(text));
        --pending_;
    }
}

} // namespace engine::web
