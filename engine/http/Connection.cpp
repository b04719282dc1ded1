// Blocking HTTP GETs over kept-alive connections, for one thread at a time.
#include "engine/http/Connection.h"

#include "engine/http/BoundedConnection.h"

namespace engine::http {

namespace {

// A host of letters, digits, '-', '.', and an optional ":port" of 1 to 5 digits ("[::1]" too).
bool validAuthority(std::string_view authority) {
    if (authority.empty()) return false;
    for (char c : authority) {
        // Characters outside this set, such as '@', '%', spaces and line breaks, are refused, so
        // user info or a CRLF cannot get into the origin.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '.' || c == ':' || c == '[' || c == ']';
        if (!ok) return false;
    }
    return authority.front() != ':';
}

} // namespace

std::optional<Address> splitAddress(std::string_view url) {
    std::string_view scheme;
    for (std::string_view candidate : {"http://", "https://"}) {
        if (url.starts_with(candidate)) scheme = candidate;
    }
    if (scheme.empty()) return std::nullopt;
    const std::string_view rest = url.substr(scheme.size());
    const std::size_t cut = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, cut);
    if (!validAuthority(authority)) return std::nullopt;
    const std::string_view target = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut);
    std::string path = target.starts_with('/') ? std::string{} : std::string("/");
    path += target;
    return Address{std::string(scheme) + std::string(authority), std::move(path)};
}

Connection::Connection(ConnectionTimeouts timeouts, ReplyLimits limits, TlsTrust trust)
    : connection_(std::make_unique<BoundedConnection>(timeouts, limits, std::move(trust))) {}

// Defined here because the header only forward-declares BoundedConnection, and unique_ptr needs
// the complete type to delete it.
Connection::~Connection() = default;

Reply Connection::get(std::string_view url) {
    const auto address = splitAddress(url);
    // An address that does not split gives status 0 without touching the connection, the same
    // result as when no reply came.
    if (!address) return {};
    return connection_->get(*address);
}

void Connection::abort() { connection_->abort(); }

} // namespace engine::http
