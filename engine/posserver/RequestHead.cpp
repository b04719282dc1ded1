// An HTTP/1.x request head read from the bytes of a connection, with bounds on what it may hold.
#include "engine/posserver/RequestHead.h"

#include "engine/http/HeaderText.h"

#include <cstring>

namespace engine::posserver {

namespace {

using engine::http::readConnection;
using engine::http::readLength;
using engine::http::sameWord;
using engine::http::trimBlanks;

HeadResult refuse(int status) {
    HeadResult result;
    result.kind = HeadResult::Kind::Refused;
    result.status = status;
    return result;
}

bool tokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// The next line of `rest` without its line end; `rest` moves past it.
std::string_view takeLine(std::string_view& rest) {
    // With no newline left, the substr takes all that remains and `rest` becomes empty. At most
    // one "\r" is dropped, so "a\r\r\n" gives "a\r".
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Parses the request line of a complete head into `head`; 0 or the status to refuse with.
int readRequestLine(std::string_view line, const HeadLimits& limits, RequestHead& head) {
    // Splitting at the first and last space lets "GET /a b HTTP/1.1" through with the target "/a
    // b"; the search for a space in the target below then refuses it.
    const std::size_t firstSpace = line.find(' ');
    const std::size_t lastSpace = line.rfind(' ');
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return 400;
    head.method = line.substr(0, firstSpace);
    head.target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = line.substr(lastSpace + 1);
    if (head.method.empty() || head.target.empty() || head.target.find(' ') != std::string_view::npos) return 400;
    for (char c : head.method)
        if (!tokenChar(c)) return 400;
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, so they
    // pass while control bytes get 400.
    for (char c : head.target)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return 400;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The size is checked before the indexing. "HTTP/1.10" has nine characters and gets 400, while
    // "HTTP/2.0" is well formed and gets 505 below.
    if (!version.starts_with("HTTP/") || version.size() != 8 || !digit(version[5]) || version[6] != '.' ||
        !digit(version[7]))
        return 400;
    if (version[5] != '1') return 505;
    head.oldVersion = version[7] == '0';
    // Only the default for the version: a Connection header met later in parse() can change it.
    head.keepAlive = !head.oldVersion;
    if (head.target.size() > limits.maxTarget) return 414;
    return 0;
}

// Parses a complete head of `length` bytes at the start of `bytes`.
HeadResult parse(std::string_view bytes, std::size_t length, const HeadLimits& limits) {
    HeadResult result;
    std::string_view rest = bytes.substr(0, length);
    std::string_view line;
    // readHead() skips blank lines ahead of the request line but leaves them in `bytes`, so they
    // are passed over again here. The loop ends because readHead() calls this only after a line
    // with content.
    do line = takeLine(rest);
    while (line.empty());
    if (const int status = readRequestLine(line, limits, result.head)) return refuse(status);
    bool lengthSeen = false;
    for (line = takeLine(rest); !line.empty(); line = takeLine(rest)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return refuse(400);
        const std::string_view name = line.substr(0, colon);
        // A blank is no token character, so "Host : a" and a continuation line starting with a
        // space both get 400.
        for (char c : name)
            if (!tokenChar(c)) return refuse(400);
        const std::string_view value = trimBlanks(line.substr(colon + 1));
        if (sameWord(name, "connection")) {
            readConnection(value, result.head.keepAlive);
        } else if (sameWord(name, "transfer-encoding")) {
            // Refused whatever its value, as the body's extent is taken from Content-Length alone.
            return refuse(501);
        } else if (sameWord(name, "content-length")) {
            std::size_t bodyLength = 0;
            if (!readLength(value, bodyLength)) return refuse(400);
            // Repeats must agree: 5 and 5 pass, 5 and 6 get 400. The flag tells a first header
            // from a repeated one.
            if (lengthSeen && bodyLength != result.head.bodyLength) return refuse(400);
            if (bodyLength > limits.maxBody) return refuse(413);
            result.head.bodyLength = bodyLength;
            lengthSeen = true;
        }
    }
    result.kind = HeadResult::Kind::Complete;
    result.length = length;
    return result;
}

} // namespace

// Resumes where the last call stopped. `scan` holds offsets from the front of `bytes`, so each
// call needs the same bytes with any new ones appended, and the next head needs a fresh scan.
HeadResult readHead(std::string_view bytes, HeadScan& scan, const HeadLimits& limits) {
    for (std::size_t i = scan.scanned; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        const std::size_t lineEnd = i > scan.lineStart && bytes[i - 1] == '\r' ? i - 1 : i;
        const bool blank = lineEnd == scan.lineStart;
        // Until a line with content has ended, the long line is the request line, hence 414; later
        // ones are headers, hence 431.
        if (lineEnd - scan.lineStart > limits.maxLine) return refuse(scan.started ? 431 : 414);
        scan.lineStart = i + 1;
        if (blank && !scan.started) continue;
        if (blank) {
            scan.scanned = i + 1;
            return i + 1 > limits.maxHead ? refuse(431) : parse(bytes, i + 1, limits);
        }
        scan.started = true;
        // The request line and at most maxHeaders header lines.
        if (++scan.lines > limits.maxHeaders + 1) return refuse(431);
    }
    scan.scanned = bytes.size();
    // An unfinished line is measured too, so input without a newline is refused rather than
    // buffered without end.
    if (bytes.size() - scan.lineStart > limits.maxLine) return refuse(scan.started ? 431 : 414);
    if (bytes.size() > limits.maxHead) return refuse(431);
    return {};
}

} // namespace engine::posserver
