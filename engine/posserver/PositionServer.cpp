// The position server: keeps the last x and y written and serves them back, over HTTP.
#include "engine/posserver/PositionServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace engine::posserver {

namespace {

constexpr std::size_t longestNumber = 64;
constexpr time_t keepAliveSeconds = 2;
constexpr time_t readTimeoutSeconds = 5;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Connections that may wait to be accepted. The library listens with a backlog of 5, so a few
// hundred clients arriving at once would see dropped connection attempts and retry after a second.
constexpr int listenBacklog = 1024;

// The library's server with a wider listen backlog; listening again on Linux only resizes it.
class WideServer final : public httplib::Server {
public:
    void widenBacklog() { ::listen(svr_sock_, listenBacklog); }
};

void answer(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "text/plain");
}

} // namespace

struct PositionServer::Stored {
    std::mutex mutex;
    std::string x = "0";
    std::string y = "0";
};

struct PositionServer::Counters {
    std::atomic<std::uint64_t> requests{0};
    std::atomic<std::uint64_t> writes{0};
    std::atomic<std::uint64_t> rejected{0};
    std::atomic<std::uint64_t> reads{0};
    std::atomic<std::uint64_t> notFound{0};
    std::atomic<std::uint64_t> tooLarge{0};
};

bool validBasePath(std::string_view path) {
    if (path.size() < 1 || path.front() != '/' || path.back() != '/') return false;
    std::string_view rest = path.substr(1);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '-' || c == '_' || c == '.';
            if (!ok) return false;
        }
        rest.remove_prefix(slash + 1);
    }
    return true;
}

bool acceptableNumber(std::string_view text) {
    if (text.empty() || text.size() > longestNumber) return false;
    std::string plain;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') plain += text[i++];
    std::size_t digits = 0;
    bool separator = false;
    for (; i < text.size() && (isDigit(text[i]) || text[i] == '.' || text[i] == ','); ++i) {
        if (!isDigit(text[i])) {
            if (separator) return false;
            separator = true;
            plain += '.';
        } else {
            plain += text[i];
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        const std::size_t exponentStart = i;
        for (; i < text.size() && isDigit(text[i]); ++i) plain += text[i];
        if (i == exponentStart) return false;
    }
    if (i != text.size()) return false;
    if (plain.front() == '+') plain.erase(0, 1);
    // Clients read the value back as a 32-bit float: what does not fit one (1e39, and 1e-50,
    // which their parser refuses too) would be a position that no client can take.
    float value = 0.0f;
    const auto parsed = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return parsed.ec == std::errc() && std::isfinite(value);
}

PositionServer::PositionServer(ServerSettings settings)
    : settings_(std::move(settings)),
      server_(std::make_unique<WideServer>()),
      stored_(std::make_unique<Stored>()),
      counters_(std::make_unique<Counters>()) {}

PositionServer::~PositionServer() { stop(); }

void PositionServer::route() {
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        Counters& c = *counters_;
        ++c.requests;
        if (req.target.size() > settings_.maxTarget || req.headers.size() > settings_.maxHeaders) {
            ++c.tooLarge;
            answer(res, req.target.size() > settings_.maxTarget ? 414 : 431, "request too large\n");
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string_view base = settings_.basePath;
        const std::string_view path = req.path;
        const std::string_view name = path.starts_with(base) ? path.substr(base.size()) : std::string_view{};
        if (req.method != "GET" || name.empty()) {
            ++c.notFound;
            answer(res, 404, "not found\n");
        } else if (name == "ajaxwrite.php") {
            const std::string x = req.get_param_value("x");
            const std::string y = req.get_param_value("y");
            if (!acceptableNumber(x) || !acceptableNumber(y)) {
                ++c.rejected;
                answer(res, 400, "x and y must be numbers\n");
            } else {
                {
                    std::lock_guard lock(stored_->mutex);
                    stored_->x = x;
                    stored_->y = y;
                }
                ++c.writes;
                answer(res, 200, "OK");
            }
        } else if (name == "readx.php" || name == "ready.php") {
            ++c.reads;
            std::lock_guard lock(stored_->mutex);
            answer(res, 200, name == "readx.php" ? stored_->x : stored_->y);
        } else if (name == "ajax.php") {
            ++c.reads;
            const std::uint64_t writes = c.writes.load();
            const std::uint64_t most = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
            answer(res, 200, std::to_string(writes < most ? writes : most));
        } else {
            ++c.notFound;
            answer(res, 404, "not found\n");
        }
        return httplib::Server::HandlerResponse::Handled;
    });
}

std::optional<std::string> PositionServer::start() {
    const std::string where = settings_.bind + ":" + std::to_string(settings_.port);
    if (!validBasePath(settings_.basePath))
        return "base path \"" + settings_.basePath + "\": expected /folder/ of A-Z a-z 0-9 - _ . segments";
    const std::size_t threads = settings_.threads == 0 ? 1 : settings_.threads;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_keep_alive_max_count(std::numeric_limits<std::size_t>::max() / 2);
    server_->set_keep_alive_timeout(keepAliveSeconds);
    server_->set_read_timeout(readTimeoutSeconds);
    server_->set_payload_max_length(settings_.maxTarget);
    server_->set_tcp_nodelay(true);
    // The library's default also sets SO_REUSEPORT, which would let a second server share the
    // port and split the clients between two sets of positions.
    server_->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    route();
    errno = 0;
    if (settings_.port == 0) {
        port_ = server_->bind_to_any_port(settings_.bind);
        if (port_ <= 0) port_ = 0;
    } else if (server_->bind_to_port(settings_.bind, settings_.port)) {
        port_ = settings_.port;
    }
    if (port_ == 0) return "cannot listen on " + where + ": " + (errno ? std::strerror(errno) : "bind failed");
    static_cast<WideServer&>(*server_).widenBacklog();
    listener_ = std::thread([this] {
        server_->listen_after_bind();
        listenerEnded_ = true;
    });
    // stop() is ignored until the listener runs, so nothing may return before it does.
    while (!server_->is_running() && !listenerEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server_->is_running()) {
        listener_.join();
        return "cannot listen on " + where + ": the listener did not start";
    }
    if (settings_.report) reporter_ = std::thread([this] { reportLoop(); });
    return std::nullopt;
}

void PositionServer::stop() {
    if (!listener_.joinable()) return;
    server_->stop();
    listener_.join();
    {
        std::lock_guard lock(reportMutex_);
        stopping_ = true;
    }
    reportWake_.notify_all();
    if (reporter_.joinable()) reporter_.join();
}

ServerCounts PositionServer::counts() const {
    const Counters& c = *counters_;
    return ServerCounts{c.requests.load(), c.writes.load(), c.rejected.load(),
                        c.reads.load(),    c.notFound.load(), c.tooLarge.load()};
}

std::string PositionServer::baseAddress() const {
    return "http://" + settings_.bind + ":" + std::to_string(port_) + settings_.basePath;
}

void PositionServer::reportLoop() {
    // From zero, not from a first look: the thread may begin after the first requests.
    ServerCounts before;
    std::unique_lock lock(reportMutex_);
    while (!reportWake_.wait_for(lock, settings_.reportEvery, [this] { return stopping_; })) {
        const ServerCounts now = counts();
        settings_.report(reportLine(now, before, settings_.reportEvery));
        before = now;
    }
}

std::string reportLine(const ServerCounts& now, const ServerCounts& before, std::chrono::milliseconds period) {
    std::ostringstream line;
    line << "posserver: last " << std::chrono::duration<double>(period).count() << " s: requests="
         << now.requests - before.requests << " writes=" << now.writes - before.writes
         << " rejected=" << now.rejected - before.rejected << " reads=" << now.reads - before.reads
         << " not_found=" << now.notFound - before.notFound << " too_large=" << now.tooLarge - before.tooLarge
         << "; writes accepted in all=" << now.writes;
    return line.str();
}

} // namespace engine::posserver
