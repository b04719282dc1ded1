// HTTP GET requests that complete in the background and resume the game's sequences.
#pragma once

#include "platform/Sequence.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// One GET request, shared by whoever started it and the engine. Its state changes only on the
/// game thread, between frames: read it there, never from another thread.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    /// Whether the request has completed, well or not. Once true it stays true.
    virtual bool done() const = 0;
    /// The response body once done, whatever the status (an error page is text too); empty
    /// while pending and when the request failed (no connection, timeout, bad address, refused).
    virtual const std::string& text() const = 0;
};

/// Which requests wait for each other: each lane has its own few workers, so requests of one
/// kind that hang on a slow server cannot hold up those of another.
enum class HttpLane { Reads, Uploads };

/// Starts HTTP GET requests. The requests run off the game thread on a small pool of workers per
/// lane that keep their connections alive between requests; a request's completion becomes visible
/// on the game thread at the start of a frame, before that frame's callbacks. Owned by the engine;
/// call it on the game thread only.
class Http {
public:
    virtual ~Http() = default;
    /// Starts a GET of the absolute address `url` ("http://host:port/path?query"), sent as given:
    /// the caller percent-encodes what needs it. Never null. A request that cannot start (bad
    /// address, too many queued) is already done, with empty text. Dropping the handle does not
    /// cancel the request; it only means nobody reads the reply.
    virtual std::shared_ptr<const HttpRequest> get(std::string_view url, HttpLane lane = HttpLane::Reads) = 0;
};

/// Awaitable in a sequence: resumes at the first frame where `request` is done (at once if it
/// already is) and yields its response text. Name it rather than awaiting a temporary: GCC 12
/// destroys a braced temporary awaiter in a co_await expression twice.
///   WaitForResponse reply{world().http().get(url)};
///   const std::string text = co_await reply;
struct WaitForResponse {
    std::shared_ptr<const HttpRequest> request;

    bool await_ready() const { return request->done(); }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = Sequence::WaitKind::Until;
        h.promise().until = [r = request] { return r->done(); };
    }
    std::string await_resume() const { return request->text(); }
};

} // namespace platform
