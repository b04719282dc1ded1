// An HTTP/1.x request head read from the bytes of a connection, with bounds on what it may hold.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine::posserver {

/// Bounds on one request head; past any of them the request is answered with `status` and the
/// connection closed.
struct HeadLimits {
    std::size_t maxTarget = 1024;   ///< request target (path and query); longer gets 414
    std::size_t maxHeaders = 64;    ///< header lines; more get 431
    std::size_t maxLine = 8192;     ///< one line; a longer request line gets 414, header line 431
    std::size_t maxHead = 32768;    ///< the whole head; more gets 431
    std::size_t maxBody = 1024;     ///< a Content-Length beyond this gets 413
};

/// Where the search for the end of a head stopped, so that bytes trickling in are looked at once.
struct HeadScan {
    std::size_t scanned = 0;    ///< bytes looked at
    std::size_t lineStart = 0;  ///< start of the line being read
    std::size_t lines = 0;      ///< lines ended so far, leading blank lines not counted
    bool started = false;       ///< a line with content was seen
};

/// What a complete head says. The views point into the bytes that were parsed.
struct RequestHead {
    std::string_view method;
    std::string_view target;
    bool keepAlive = true;
    bool oldVersion = false;  ///< HTTP/1.0, whose replies say when they keep the connection
    std::size_t bodyLength = 0;
};

/// What the bytes held so far amount to.
struct HeadResult {
    enum class Kind { Incomplete, Complete, Refused };
    Kind kind = Kind::Incomplete;
    std::size_t length = 0;  ///< Complete: bytes of the head, its blank line included
    int status = 0;          ///< Refused: the status to answer (400, 413, 414, 431, 501, 505)
    RequestHead head;        ///< Complete: the request
};

/// Looks for a complete head at the start of `bytes` (which only ever grows between calls with
/// the same `scan`) and parses it once it is all there. Lines end in CRLF or a bare LF; blank
/// lines before the request line are skipped, as older clients send them after a body.
HeadResult readHead(std::string_view bytes, HeadScan& scan, const HeadLimits& limits);

} // namespace engine::posserver
