// Blocking HTTP GETs over kept-alive connections, for one thread at a time.
#include "engine/http/Connection.h"

#include "engine/http/PlainConnection.h"

#include <httplib.h>

namespace engine::http {

namespace {

// A host of letters, digits, '-', '.', and an optional ":port" of 1 to 5 digits ("[::1]" too).
bool validAuthority(std::string_view authority) {
    if (authority.empty()) return false;
    for (char c : authority) {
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

Connection::Connection(ConnectionTimeouts timeouts, ReplyLimits limits)
    : timeouts_(timeouts), limits_(limits), plain_(std::make_unique<PlainConnection>(timeouts, limits)) {}

Connection::~Connection() = default;

httplib::Client& Connection::secureClientFor(const std::string& origin) {
    std::lock_guard lock(mutex_);
    auto& client = clients_[origin];
    if (!client) {
        client = std::make_unique<httplib::Client>(origin);
        client->set_keep_alive(true);
        client->set_url_encode(false);
        client->set_tcp_nodelay(true);
        client->set_connection_timeout(timeouts_.connect);
        client->set_read_timeout(timeouts_.read);
        client->set_write_timeout(timeouts_.write);
    }
    return *client;
}

Reply Connection::get(std::string_view url) {
    const auto address = splitAddress(url);
    if (!address) return {};
    {
        std::lock_guard lock(mutex_);
        if (aborted_) return {};
    }
    if (address->origin.starts_with("http://")) return plain_->get(*address);
    std::string body;
    bool tooLong = false;
    auto result = secureClientFor(address->origin).Get(address->target.c_str(), [&](const char* data, std::size_t length) {
        tooLong = length > limits_.body - body.size();
        if (!tooLong) body.append(data, length);
        return !tooLong;
    });
    if (!result || tooLong) return {};
    return Reply{result->status, std::move(body)};
}

void Connection::abort() {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    plain_->abort();
    for (auto& [origin, client] : clients_) client->stop();
}

} // namespace engine::http
