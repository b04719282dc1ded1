// The position kept in Redis, so that several servers behind one load balancer serve the same one.
#include "engine/posserver/RedisStore.h"

#include <hiredis/hiredis.h>
#include <poll.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

namespace engine::posserver {

namespace {

constexpr const char* positionKey = "orvball:position";
constexpr const char* changedChannel = "orvball:position:changed";
// One atomic step: x, y and the count change together, and every server hears of it in order.
// Keys and values arrive as arguments, never as text pasted into the script.
constexpr const char* writeScript =
    "redis.call('HSET', KEYS[1], 'x', ARGV[1], 'y', ARGV[2]) "
    "local n = redis.call('HINCRBY', KEYS[1], 'writes', 1) "
    "redis.call('PUBLISH', KEYS[2], n .. ' ' .. ARGV[1] .. ' ' .. ARGV[2]) "
    "return n";
constexpr auto retryEvery = std::chrono::milliseconds(100);
constexpr auto logEvery = std::chrono::seconds(60);

struct ReplyDeleter {
    void operator()(void* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

Reply command(redisContext& context, const std::vector<std::string>& words) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& w : words) {
        argv.push_back(w.data());
        lengths.push_back(w.size());
    }
    return Reply(static_cast<redisReply*>(
        redisCommandArgv(&context, static_cast<int>(argv.size()), argv.data(), lengths.data())));
}

std::string text(const redisReply* reply) {
    return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS ||
                     reply->type == REDIS_REPLY_ERROR)
               ? std::string(reply->str, reply->len)
               : std::string();
}

bool readCount(std::string_view text, std::uint64_t& out) {
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

} // namespace

std::string RedisAddress::text() const {
    return "redis://" + host + ":" + std::to_string(port) + "/" + std::to_string(db);
}

std::optional<RedisAddress> parseRedisAddress(std::string_view url, std::string& error) {
    constexpr std::string_view scheme = "redis://";
    error = "expected redis://HOST:PORT[/DB], got \"" + std::string(url) + "\"";
    if (!url.starts_with(scheme)) return std::nullopt;
    url.remove_prefix(scheme.size());
    RedisAddress address;
    const std::size_t slash = url.find('/');
    const std::string_view hostPort = url.substr(0, slash);
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    address.host = std::string(hostPort.substr(0, colon));
    const std::string_view port = hostPort.substr(colon + 1);
    auto parsed = std::from_chars(port.data(), port.data() + port.size(), address.port);
    if (parsed.ec != std::errc() || parsed.ptr != port.data() + port.size() || address.port < 1 ||
        address.port > 65535)
        return std::nullopt;
    if (slash != std::string_view::npos) {
        const std::string_view db = url.substr(slash + 1);
        parsed = std::from_chars(db.data(), db.data() + db.size(), address.db);
        if (db.empty() || parsed.ec != std::errc() || parsed.ptr != db.data() + db.size() || address.db < 0 ||
            address.db > 15)
            return std::nullopt;
    }
    for (char c : address.host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return std::nullopt;
    error.clear();
    return address;
}

RedisStore::RedisStore(RedisAddress address, std::function<void(const std::string&)> log,
                       std::chrono::milliseconds replyTimeout)
    : address_(std::move(address)), log_(std::move(log)), replyTimeout_(replyTimeout) {
    writer_ = std::thread([this] { writerLoop(); });
    watcher_ = std::thread([this] { watcherLoop(); });
}

RedisStore::~RedisStore() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueWake_.notify_all();
    writer_.join();
    watcher_.join();
}

Position RedisStore::read() const {
    std::lock_guard lock(copyMutex_);
    return copy_;
}

std::size_t RedisStore::queued() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size() + sending_;
}

// Past mostQueued waiting writes Redis is not keeping up: refusing more bounds the memory they take.
bool RedisStore::write(const std::string& x, const std::string& y) {
    if (!connected()) return false;
    {
        std::lock_guard lock(queueMutex_);
        if (queue_.size() >= mostQueued) return false;
        queue_.emplace_back(x, y);
    }
    queueWake_.notify_one();
    return true;
}

// Waits `time` or until the store stops; true when it stops.
bool RedisStore::pause(std::chrono::milliseconds time) {
    std::unique_lock lock(queueMutex_);
    return queueWake_.wait_for(lock, time, [this] { return stopping_; });
}

void RedisStore::failed(const std::string& what) {
    errors_.fetch_add(1, std::memory_order_relaxed);
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(logMutex_);
    down_ = true;
    if (lastLog_ && now - *lastLog_ < logEvery) return;
    lastLog_ = now;
    if (log_)
        log_("posserver: store " + address_.text() + ": " + what +
             "; reads answer the last position, writes get 503, reconnecting");
}

redisContext* RedisStore::connect(const char* purpose) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(replyTimeout_).count();
    const timeval wait{static_cast<time_t>(micros / 1000000), static_cast<suseconds_t>(micros % 1000000)};
    redisContext* context = redisConnectWithTimeout(address_.host.c_str(), address_.port, wait);
    std::string problem;
    if (!context) {
        problem = "out of memory";
    } else if (context->err) {
        problem = context->errstr;
    } else {
        redisSetTimeout(context, wait);
        const Reply selected = command(*context, {"SELECT", std::to_string(address_.db)});
        if (!selected || selected->type == REDIS_REPLY_ERROR)
            problem = selected ? text(selected.get()) : std::string(context->errstr);
    }
    if (problem.empty()) return context;
    failed(std::string("cannot connect (") + purpose + "): " + problem);
    if (context) redisFree(context);
    return nullptr;
}

bool RedisStore::loadScript(redisContext& context) {
    const Reply loaded = command(context, {"SCRIPT", "LOAD", writeScript});
    if (!loaded || loaded->type != REDIS_REPLY_STRING) {
        failed("cannot load the write script: " + (loaded ? text(loaded.get()) : std::string(context.errstr)));
        return false;
    }
    scriptSha_ = text(loaded.get());
    return true;
}

void RedisStore::writerLoop() {
    redisContext* context = nullptr;
    std::deque<Write> batch;
    for (;;) {
        if (!context) {
            context = connect("writes");
            if (context && !loadScript(*context)) {
                redisFree(context);
                context = nullptr;
            }
            if (!context) {
                writerUp_ = false;
                if (pause(retryEvery)) break;
                continue;
            }
            writerUp_ = true;
        }
        {
            std::unique_lock lock(queueMutex_);
            queueWake_.wait(lock, [this] { return stopping_ || stale_ || !queue_.empty(); });
            if (stopping_) break;
            // The updates connection was lost: this one is most likely dead too, and a write sent
            // on it after Redis is back would be lost.
            if (stale_) {
                stale_ = false;
                writerUp_ = false;
                redisFree(context);
                context = nullptr;
                dropQueued();
                continue;
            }
            while (!queue_.empty() && batch.size() < batchSize) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
            sending_ = batch.size();
        }
        const bool sent = sendBatch(*context, batch);
        {
            std::lock_guard lock(queueMutex_);
            sending_ = 0;
        }
        if (!sent) {
            writerUp_ = false;
            redisFree(context);
            context = nullptr;
            errors_.fetch_add(batch.size(), std::memory_order_relaxed);
            batch.clear();
            std::lock_guard lock(queueMutex_);
            dropQueued();
        }
    }
    if (context) redisFree(context);
}

// Writes still waiting when the connection is lost are not sent once it is back: a stale position
// would then overwrite newer ones from other servers. They are lost as Redis's own unsaved
// position is lost when it goes down. Called with queueMutex_ held.
void RedisStore::dropQueued() {
    errors_.fetch_add(queue_.size(), std::memory_order_relaxed);
    queue_.clear();
}

// Pipelines the batch; confirmed writes leave it. False when the connection failed.
bool RedisStore::sendBatch(redisContext& context, std::deque<Write>& batch) {
    for (const auto& [x, y] : batch) {
        const char* argv[] = {"EVALSHA", scriptSha_.c_str(), "2", positionKey, changedChannel, x.c_str(), y.c_str()};
        const std::size_t lengths[] = {7, scriptSha_.size(), 1, std::strlen(positionKey), std::strlen(changedChannel),
                                       x.size(), y.size()};
        redisAppendCommandArgv(&context, 7, argv, lengths);
    }
    while (!batch.empty()) {
        void* raw = nullptr;
        if (redisGetReply(&context, &raw) != REDIS_OK) {
            failed(std::string("connection lost: ") + context.errstr);
            return false;
        }
        const Reply reply(static_cast<redisReply*>(raw));
        // The script was flushed: load it again on a new connection and send the rest then.
        if (reply->type == REDIS_REPLY_ERROR && text(reply.get()).starts_with("NOSCRIPT")) {
            failed("write script gone: " + text(reply.get()));
            return false;
        }
        // Refused by Redis itself (out of memory, a replica): it will not be kept, so it is not owed.
        if (reply->type == REDIS_REPLY_ERROR) failed("write refused: " + text(reply.get()));
        batch.pop_front();
    }
    return true;
}

// Reads the hash on a connection of its own (a subscribed one can only listen) into the copy.
bool RedisStore::resync() {
    redisContext* context = connect("reads");
    if (!context) return false;
    const Reply values = command(*context, {"HMGET", positionKey, "x", "y", "writes"});
    const bool ok = values && values->type == REDIS_REPLY_ARRAY && values->elements == 3;
    if (!ok) failed("cannot read the position: " + (values ? text(values.get()) : std::string(context->errstr)));
    redisFree(context);
    if (!ok) return false;
    Position fresh;
    if (values->element[0]->type == REDIS_REPLY_STRING) fresh.x = text(values->element[0]);
    if (values->element[1]->type == REDIS_REPLY_STRING) fresh.y = text(values->element[1]);
    if (values->element[2]->type == REDIS_REPLY_STRING) readCount(text(values->element[2]), fresh.writes);
    std::lock_guard lock(copyMutex_);
    copy_ = fresh;
    return true;
}

void RedisStore::watcherLoop() {
    for (;;) {
        {
            std::lock_guard lock(queueMutex_);
            if (stopping_) break;
        }
        redisContext* context = connect("updates");
        if (context) {
            // Subscribed before the copy is read, so no change falls between the two.
            const Reply subscribed = command(*context, {"SUBSCRIBE", changedChannel});
            if (subscribed && subscribed->type == REDIS_REPLY_ARRAY && resync()) {
                watcherUp_ = true;
                {
                    std::lock_guard lock(logMutex_);
                    if (down_ && log_) log_("posserver: store " + address_.text() + ": connected again");
                    down_ = false;
                }
                watch(*context);
                watcherUp_ = false;
                {
                    std::lock_guard lock(queueMutex_);
                    stale_ = true;
                }
                queueWake_.notify_all();
            } else if (!subscribed) {
                failed(std::string("cannot subscribe: ") + context->errstr);
            }
            redisFree(context);
        }
        if (pause(retryEvery)) break;
    }
}

// Applies the changes published until the connection fails or the store stops.
void RedisStore::watch(redisContext& context) {
    for (;;) {
        {
            std::lock_guard lock(queueMutex_);
            if (stopping_) return;
        }
        pollfd wait{context.fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(retryEvery.count()));
        if (ready <= 0) continue;
        if (redisBufferRead(&context) != REDIS_OK) {
            failed(std::string("connection lost: ") + context.errstr);
            return;
        }
        void* raw = nullptr;
        while (redisGetReplyFromReader(&context, &raw) == REDIS_OK && raw) {
            const Reply message(static_cast<redisReply*>(raw));
            raw = nullptr;
            if (message->type == REDIS_REPLY_ARRAY && message->elements == 3 &&
                message->element[2]->type == REDIS_REPLY_STRING)
                apply(text(message->element[2]));
        }
    }
}

// "COUNT X Y", as the write script publishes it; an older count than the copy's is stale.
void RedisStore::apply(std::string_view message) {
    const std::size_t first = message.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : message.find(' ', first + 1);
    std::uint64_t count = 0;
    if (second == std::string_view::npos || !readCount(message.substr(0, first), count)) return;
    std::lock_guard lock(copyMutex_);
    if (count <= copy_.writes) return;
    copy_.writes = count;
    copy_.x = std::string(message.substr(first + 1, second - first - 1));
    copy_.y = std::string(message.substr(second + 1));
}

} // namespace engine::posserver
