// The position server: keeps the last x and y written and serves them back, over HTTP.
#include "engine/posserver/PositionServer.h"

#include "engine/posserver/EventLoop.h"

#include <netdb.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

namespace engine::posserver {

namespace {

// Turns GET requests into reads and writes of a shared position store, and reports on the traffic.
// start() opens one listening socket and builds a loop and a router for each thread before the
// first thread runs; a loop hands its requests to its own router, which checks the input and calls
// the store. Each router keeps its own counts, summed on demand for the metrics page and the
// periodic report. stop() joins the threads before it closes the socket, and keeps loops and
// routers so that the totals stay readable.
constexpr std::size_t longestNumber = 64;
// Connections that may wait to be accepted (the kernel caps it at net.core.somaxconn).
constexpr int listenBacklog = 4096;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of one hex digit of either case, or -1, which decoded() takes as "not an escape".
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoded `text`; in a query a '+' is a blank. A '%' not followed by two hex digits stays.
std::string decoded(std::string_view text, bool query) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound is tested before the two digits are read, so a '%' near the end of the text is
        // copied as it is.
        const int high = i + 2 < text.size() && text[i] == '%' ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low >= 0) {
            // "%2B" gives 2 * 16 + 11 = 43, a '+'. It is appended directly, so an escaped plus in
            // a query does not turn into a blank.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += query && text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The decoded value of the first `name`=... of `query`, or nothing when it is absent.
std::optional<std::string> parameter(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const std::size_t equals = pair.find('=');
        // The query is split before it is decoded, so an escaped '&' or '=' stays part of its
        // value: "x=1%262" gives "1&2". A name without '=' yields an empty string, which counts as
        // present but is no acceptable number.
        if (decoded(pair.substr(0, equals), true) == name)
            return equals == std::string_view::npos ? std::string() : decoded(pair.substr(equals + 1), true);
        query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
    }
    return std::nullopt;
}

// Cores this process may run on: one loop for each keeps them all busy without switching.
std::size_t usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<std::size_t>(count) : 1;
}

} // namespace

// Accepts "/" alone or segments that each end in a slash, such as "/game/". The characters allowed
// need no percent-encoding, so the path can be compared as it stands with a decoded request path.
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
        // `slash` is always found, because the path was checked to end in one.
        rest.remove_prefix(slash + 1);
    }
    return true;
}

// Checks the whole text against a small grammar (sign, digits with at most one separator,
// exponent) while building a copy that from_chars can read. Words such as "inf" and "nan" fail for
// want of digits. Only the verdict comes out: the caller keeps its own text.
bool acceptableNumber(std::string_view text) {
    if (text.empty() || text.size() > longestNumber) return false;
    std::string plain;
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') plain += text[i++];
    std::size_t digits = 0;
    // A comma counts as the decimal point, so "1,5" is read as 1.5. A second separator of either
    // kind is refused, and so "1,234.5" fails.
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
    // At least one digit on either side of the separator will do: "5." and ".5" pass, "." does
    // not.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        const std::size_t exponentStart = i;
        for (; i < text.size() && isDigit(text[i]); ++i) plain += text[i];
        if (i == exponentStart) return false;
    }
    if (i != text.size()) return false;
    // from_chars takes a leading minus but no plus. `plain` cannot be empty here, since a digit
    // was seen.
    if (plain.front() == '+') plain.erase(0, 1);
    // Clients read the value back as a 32-bit float: what does not fit one (1e39, and 1e-50,
    // which their parser refuses too) would be a position that no client can take.
    float value = 0.0f;
    const auto parsed = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    return parsed.ec == std::errc() && std::isfinite(value);
}

// Counts of one loop, written by its thread alone, read by whoever asks for the totals.
struct alignas(64) PositionServer::Counters {
    std::atomic<std::uint64_t> requests{0};
    std::atomic<std::uint64_t> writes{0};
    std::atomic<std::uint64_t> rejected{0};
    std::atomic<std::uint64_t> reads{0};
    std::atomic<std::uint64_t> notFound{0};
    std::atomic<std::uint64_t> tooLarge{0};
    std::atomic<std::uint64_t> unavailable{0};

    static void add(std::atomic<std::uint64_t>& counter) {
        // A plain load and store is enough with a single writer, and cheaper than an atomic
        // increment. Two threads adding to the same counter would lose counts.
        counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
};

// One loop's view of the server: the four paths.
class PositionServer::Router final : public RequestHandler {
public:
    Router(const PositionServer& server, PositionStore& store)
        : server_(server), settings_(server.settings_), store_(store) {}

    // Picks the reply by the decoded path. The request is counted first, so the metrics page
    // includes the request that asks for it.
    int answer(const RequestHead& head, std::string& body) override {
        Counters::add(counters.requests);
        const std::size_t mark = head.target.find('?');
        // Cut at the '?' before decoding, so an escaped question mark stays in the path.
        const std::string path = decoded(head.target.substr(0, mark), false);
        const std::string_view query = mark == std::string_view::npos ? std::string_view{} : head.target.substr(mark + 1);
        const std::string_view base = settings_.basePath;
        // What follows the base path: with "/game/", the path "/game/readx.php" gives "readx.php".
        // It is empty for paths outside the base and for the base itself, and both end as not
        // found. The view points into `path`, which must outlive it.
        const std::string_view name = std::string_view(path).starts_with(base) ? std::string_view(path).substr(base.size())
                                                                             : std::string_view{};
        // Matched against the full path, so the metrics stay at the root whatever the base path
        // is.
        if (head.method == "GET" && path == "/metrics") {
            body += metricsText(server_.counts(), server_.connections(), store_.errors(), store_.queued());
            return 200;
        }
        if (head.method != "GET" || name.empty()) return notFound(body);
        // "ready.php" is the read of y, not a check of readiness.
        if (name == "readx.php" || name == "ready.php") {
            Counters::add(counters.reads);
            const Position last = store_.read();
            body += name == "readx.php" ? last.x : last.y;
            return 200;
        }
        if (name == "ajax.php") {
            Counters::add(counters.reads);
            const std::uint64_t writes = store_.read().writes;
            const std::uint64_t most = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
            // Capped so that the figure fits a signed 32-bit integer: 3000000000 writes are shown
            // as 2147483647.
            body += std::to_string(writes < most ? writes : most);
            return 200;
        }
        if (name == "ajaxwrite.php") return write(query, body);
        return notFound(body);
    }

    // Called for requests that never reached answer(), so they are counted here. The three size
    // limits share one counter; other refusals show only in the total of requests.
    void refused(int status, std::string& body) override {
        Counters::add(counters.requests);
        if (status == 414 || status == 431 || status == 413) {
            Counters::add(counters.tooLarge);
            body += "request too large\n";
        } else {
            body += "bad request\n";
        }
    }

    Counters counters;

private:
    int notFound(std::string& body) {
        Counters::add(counters.notFound);
        body += "not found\n";
        return 404;
    }

    // Both values are checked before the store is called, so a bad y never leaves a new x behind.
    // A missing value is refused like a malformed one.
    int write(std::string_view query, std::string& body) {
        const auto x = parameter(query, "x");
        const auto y = parameter(query, "y");
        if (!x || !y || !acceptableNumber(*x) || !acceptableNumber(*y)) {
            Counters::add(counters.rejected);
            body += "x and y must be numbers\n";
            return 400;
        }
        // The store gets the text as the client wrote it, once decoded, with its comma or plus
        // sign. False is answered with 503 and not counted as a write.
        if (!store_.write(*x, *y)) {
            Counters::add(counters.unavailable);
            body += "store unavailable, try again\n";
            return 503;
        }
        Counters::add(counters.writes);
        body += "OK";
        return 200;
    }

    const PositionServer& server_;
    const ServerSettings& settings_;
    PositionStore& store_;
};

// Without a store, the positions are kept in a MemoryStore.
PositionServer::PositionServer(ServerSettings settings, std::unique_ptr<PositionStore> store)
    : settings_(std::move(settings)), store_(store ? std::move(store) : std::make_unique<MemoryStore>()) {}

// The threads must be joined before the members go: they use the loops, routers and store, and
// destroying a joinable std::thread ends the process.
PositionServer::~PositionServer() { stop(); }

// Binds and listens on the settings' address; the socket, or -1 with `error` set.
int PositionServer::listenSocket(std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(settings_.port);
    if (const int failed = getaddrinfo(settings_.bind.c_str(), port.c_str(), &hints, &found)) {
        error = gai_strerror(failed);
        return -1;
    }
    int fd = -1;
    // The first address that can be bound and listened on wins. `error` may hold the failure of an
    // earlier one even then, so callers must go by the returned socket.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Not SO_REUSEPORT: a second server on the same port would split the clients between
        // two sets of positions.
        const int yes = 1;
        // Lets a restarted server bind while connections of the previous run still linger in
        // TIME_WAIT.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, listenBacklog) != 0) {
            error = std::strerror(errno);
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0 && error.empty()) error = "no address to bind";
    return fd;
}

// Returns nothing on success, otherwise the reason as text. The settings are checked before a
// socket is opened.
std::optional<std::string> PositionServer::start() {
    const std::string where = settings_.bind + ":" + std::to_string(settings_.port);
    if (!validBasePath(settings_.basePath))
        return "base path \"" + settings_.basePath + "\": expected /folder/ of A-Z a-z 0-9 - _ . segments";
    if (listen_ >= 0) return "already serving";
    std::string error;
    listen_ = listenSocket(error);
    if (listen_ < 0) return "cannot listen on " + where + ": " + error;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // Asks the kernel for the port in use: with port 0 in the settings it picks a free one, and
    // baseAddress() must name that.
    getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                                : reinterpret_cast<sockaddr_in&>(address).sin_port);
    HeadLimits limits;
    limits.maxTarget = settings_.maxTarget;
    limits.maxHeaders = settings_.maxHeaders;
    limits.maxBody = settings_.maxTarget;
    const std::size_t threads = settings_.threads == 0 ? usableCores() : settings_.threads;
    // All loops and routers exist before any thread starts. A metrics request walks both vectors
    // without a lock, so they must not grow while a loop is running.
    for (std::size_t i = 0; i < threads; ++i) {
        routers_.push_back(std::make_unique<Router>(*this, *store_));
        loops_.push_back(std::make_unique<EventLoop>(listen_, limits, settings_.times, *routers_.back()));
        if (!loops_.back()->ready()) {
            // No thread runs yet, so nothing needs joining. The loops go first because they hold
            // references to the routers.
            loops_.clear();
            routers_.clear();
            ::close(listen_);
            listen_ = -1;
            return "cannot listen on " + where + ": " + std::strerror(errno);
        }
    }
    // Captures the pointer by value, since `loop` is a new reference on each turn.
    for (auto& loop : loops_) threads_.emplace_back([l = loop.get()] { l->run(); });
    if (settings_.report) reporter_ = std::thread([this] { reportLoop(); });
    return std::nullopt;
}

// Does nothing when not serving, so a call followed by the destructor's is harmless. It joins the
// threads, so it must not be called from one of them.
void PositionServer::stop() {
    if (listen_ < 0) return;
    // Every loop is told before the first join, so they wind down side by side instead of one
    // after another.
    for (auto& loop : loops_) loop->stop();
    for (auto& thread : threads_) thread.join();
    threads_.clear();
    {
        std::lock_guard lock(reportMutex_);
        // Set under the mutex: otherwise the reporter could test the flag just before the change,
        // miss the notification and sleep through a whole period.
        stopping_ = true;
    }
    reportWake_.notify_all();
    if (reporter_.joinable()) reporter_.join();
    ::close(listen_);
    listen_ = -1;
}

std::size_t PositionServer::connections() const {
    std::size_t open = 0;
    for (const auto& loop : loops_) open += loop->connections();
    return open;
}

// Sums the routers' counters while their threads go on counting. The result is not one instant's
// snapshot, so the fields may differ by requests still being answered.
ServerCounts PositionServer::counts() const {
    ServerCounts total;
    for (const auto& router : routers_) {
        const Counters& c = router->counters;
        total.requests += c.requests.load(std::memory_order_relaxed);
        total.writes += c.writes.load(std::memory_order_relaxed);
        total.rejected += c.rejected.load(std::memory_order_relaxed);
        total.reads += c.reads.load(std::memory_order_relaxed);
        total.notFound += c.notFound.load(std::memory_order_relaxed);
        total.tooLarge += c.tooLarge.load(std::memory_order_relaxed);
        total.unavailable += c.unavailable.load(std::memory_order_relaxed);
    }
    return total;
}

std::string PositionServer::baseAddress() const {
    return "http://" + settings_.bind + ":" + std::to_string(port_) + settings_.basePath;
}

void PositionServer::reportLoop() {
    // From zero, not from a first look: the thread may begin after the first requests.
    ServerCounts before;
    std::unique_lock lock(reportMutex_);
    // wait_for returns the flag: false when the period ran out, which brings a report, and true on
    // stop, which ends the thread at once without a last line.
    while (!reportWake_.wait_for(lock, settings_.reportEvery, [this] { return stopping_; })) {
        const ServerCounts now = counts();
        // Runs with reportMutex_ held, so a slow callback delays stop(), and one that calls stop()
        // would lock against itself.
        settings_.report(reportLine(now, before, settings_.reportEvery));
        before = now;
    }
}

// Builds the page in the Prometheus text format. Counters only grow while the server lives; gauges
// move both ways.
std::string metricsText(const ServerCounts& counts, std::size_t connections, std::uint64_t storeErrors,
                        std::size_t storeQueued) {
    std::ostringstream text;
    // Writes the three lines of one metric: its help, its type and its value. The name must be the
    // same in all three, as that ties them together.
    const auto metric = [&](const char* name, const char* kind, const char* help, std::uint64_t value) {
        text << "# HELP orvball_posserver_" << name << ' ' << help << "\n# TYPE orvball_posserver_" << name << ' '
             << kind << "\norvball_posserver_" << name << ' ' << value << '\n';
    };
    metric("requests_total", "counter", "Requests answered, these included.", counts.requests);
    metric("writes_total", "counter", "Writes accepted.", counts.writes);
    metric("rejected_total", "counter", "Writes refused: x or y not a number.", counts.rejected);
    metric("reads_total", "counter", "Reads of x, y and the count of writes.", counts.reads);
    metric("not_found_total", "counter", "Requests for other paths.", counts.notFound);
    metric("too_large_total", "counter", "Requests refused as too large.", counts.tooLarge);
    metric("unavailable_total", "counter", "Writes refused with 503: the store could not take them.", counts.unavailable);
    metric("open_connections", "gauge", "Connections open now.", connections);
    // Always 0 for the in-memory store, which cannot fail; there so that dashboards need not change.
    metric("store_errors_total", "counter", "Failures of the store: connections lost, commands refused.", storeErrors);
    metric("store_queued_writes", "gauge", "Writes accepted and waiting for the store.", storeQueued);
    return text.str();
}

// Shows the growth between two totals: 100 requests before and 130 now give "requests=30". The
// values are unsigned, so `before` must be the earlier one. The period is given in seconds, with
// 1500 ms shown as 1.5, and the last figure is the running total of writes.
std::string reportLine(const ServerCounts& now, const ServerCounts& before, std::chrono::milliseconds period) {
    std::ostringstream line;
    line << "posserver: last " << std::chrono::duration<double>(period).count() << " s: requests="
         << now.requests - before.requests << " writes=" << now.writes - before.writes
         << " rejected=" << now.rejected - before.rejected << " reads=" << now.reads - before.reads
         << " not_found=" << now.notFound - before.notFound << " too_large=" << now.tooLarge - before.tooLarge
         << " unavailable=" << now.unavailable - before.unavailable
         << "; writes accepted in all=" << now.writes;
    return line.str();
}

} // namespace engine::posserver
