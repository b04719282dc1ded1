// The engine's HTTP GET service in the browser: the browser's fetch, within the desktop client's bounds.
#include "engine/web/FetchHttp.h"

#include "engine/http/HttpClient.h"

#include <emscripten.h>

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

// The browser's fetch of `url` for `flight`, ended by orvball_fetch_arrived(flight, replied,
// bytes, length). The body is counted as it streams in and the fetch is cancelled past
// `longestBody` bytes or after `timeoutMs`: a reply that never ends costs the page no more than
// that. Any status is a reply (an error page is text too); no reply, or one cancelled, is not.
EM_JS(void, startFetch, (void* flight, const char* url, int timeoutMs, int longestBody), {
    var address = UTF8ToString(url);
    var controller = new AbortController();
    var timer = setTimeout(function() { controller.abort(); }, timeoutMs);
    var finish = function(bytes) {
        clearTimeout(timer);
        var length = bytes ? bytes.length : 0;
        var data = length > 0 ? _malloc(length) : 0;
        if (data) HEAPU8.set(bytes, data);
        // A body with no room for it in the heap is no reply.
        var replied = bytes && (data || length === 0) ? 1 : 0;
        Module["_orvball_fetch_arrived"](flight, replied, data, data ? length : 0);
        if (data) _free(data);
    };
    var readBody = async function() {
        var response = await fetch(address, {signal: controller.signal, cache: "no-store"});
        if (!response.body) return new Uint8Array(0);
        var reader = response.body.getReader();
        var chunks = [];
        var length = 0;
        for (;;) {
            var next = await reader.read();
            if (next.done) break;
            length += next.value.length;
            if (length > longestBody) {
                controller.abort();
                return null;
            }
            chunks.push(next.value);
        }
        var bytes = new Uint8Array(length);
        var at = 0;
        chunks.forEach(function(chunk) {
            bytes.set(chunk, at);
            at += chunk.length;
        });
        return bytes;
    };
    readBody().then(finish, function() { finish(null); });
});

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
    const std::string address(url);
    ++pending_[index];
    startFetch(new InFlight{inbox_, request, index}, address.c_str(), static_cast<int>(timeoutMs_),
               static_cast<int>(inbox_->longestBody));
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

extern "C" EMSCRIPTEN_KEEPALIVE void orvball_fetch_arrived(void* flight, int replied, const char* data, int length) {
    std::unique_ptr<engine::web::InFlight> arrived(static_cast<engine::web::InFlight*>(flight));
    if (auto inbox = arrived->inbox.lock()) {
        std::string text = replied && data ? std::string(data, static_cast<std::size_t>(length)) : std::string{};
        inbox->replies.push_back({std::move(arrived->request), std::move(text), arrived->lane});
    }
}
