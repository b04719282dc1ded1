// Several position servers sharing one position through a real redis-server.
#include "engine/http/Connection.h"
#include "engine/posserver/PositionServer.h"
#include "engine/posserver/RedisStore.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using engine::posserver::PositionServer;
using engine::posserver::RedisAddress;
using engine::posserver::RedisStore;

// redis-server from PATH, or "" where it is not installed.
std::string redisServerProgram() {
    // An unset PATH falls back to the two usual system folders.
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/usr/sbin";
    // The bound is `<=` so that the text after the last colon gets its turn, and the `min` turns
    // "no more colons" into the end of the string. For "/a:/b", of size 5, the folders end at 2
    // and 5; `start` then becomes 6 and the loop stops.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/redis-server";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Port 0, left by the zeroed address, makes the kernel choose an unused port, and getsockname
// reads back which one. The socket is closed before returning because redis-server has to bind the
// same number itself.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// A completed connect shows that something listens on the port, not that it answers: the kernel
// finishes the handshake even for a stopped process. That is why the tests with a paused Redis do
// not rely on this check.
bool accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Polls `done` until it holds or `limit` passes: a bounded wait, not a speed assertion.
bool within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    // The deadline is looked at only after `done` has failed, so `done` runs at least once, and a
    // slow call can overrun `limit` by its own length. The steady clock keeps a change of system
    // time from shortening the wait.
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A redis-server of the test's own on a free loopback port, nothing saved to disk.
class RedisProcess {
public:
    explicit RedisProcess(std::string program) : program_(std::move(program)), port_(freePort()) { start(); }
    ~RedisProcess() { kill(); }
    // The port is chosen once, in the constructor, so a start after `kill()` listens where the
    // servers already look for it. With nothing saved to disk, the new process begins empty.
    void start() {
        const std::string port = std::to_string(port_);
        pid_ = fork();
        if (pid_ == 0) {
            // Its start-up banner would bury the test's own output.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            // The program's path is given twice, as the file to run and as its argv[0]. The empty
            // value after `--save` turns snapshots off, and the typed null ends the variadic list,
            // where a bare 0 might not be passed as a pointer.
            execl(program_.c_str(), program_.c_str(), "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                  "--appendonly", "no", "--loglevel", "warning", static_cast<char*>(nullptr));
            // Reached only when execl fails. `_exit` keeps the child from running the exit
            // handlers and flushing the output buffers it copied from the test process.
            _exit(127);
        }
        // The result is dropped here; `SetUp` asks `accepts` again and reports a server that never
        // came up.
        within(5000ms, [&] { return accepts(port_); });
    }
    void kill() {
        // A pid of -1 or 0 would signal a whole set of processes instead of one. The guard also
        // lets the destructor run after a test has already called `kill()`.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        // Waiting reaps the child and makes sure it is gone, with its listening socket, before a
        // later `start()` binds the same port. SIGKILL also ends a process that `pause()` has
        // stopped.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int port() const { return port_; }
    // A stopped redis-server keeps its connections and answers nothing: a Redis too slow to keep up.
    void pause() { ::kill(pid_, SIGSTOP); }
    void resume() { ::kill(pid_, SIGCONT); }

private:
    std::string program_;
    int port_;
    pid_t pid_ = -1;
};

// Two position servers in this process share one Redis, and tests name them by index 0 or 1. A
// test usually writes through one and reads through the other, so that a value seen there must
// have travelled through Redis.
class RedisStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string program = redisServerProgram();
        // GTEST_SKIP returns from `SetUp`, and the test body is not run, so the pointers still
        // null at this point are not used.
        if (program.empty()) GTEST_SKIP() << "redis-server not installed (scripts/install-deps.sh installs it)";
        redis = std::make_unique<RedisProcess>(program);
        ASSERT_TRUE(accepts(redis->port())) << "redis-server did not start on port " << redis->port();
        for (auto& server : servers) {
            engine::posserver::ServerSettings settings;
            settings.port = 0;
            settings.threads = 2;
            auto store =
                std::make_unique<RedisStore>(RedisAddress{"127.0.0.1", redis->port(), 0}, nullptr, replyTimeout());
            // The raw pointer is taken before the move hands ownership to the server. It serves
            // for looking at the store's state, is valid as long as that server lives, and has the
            // same index as the server.
            stores.push_back(store.get());
            server = std::make_unique<PositionServer>(settings, std::move(store));
            const auto error = server->start();
            ASSERT_FALSE(error) << *error;
        }
        // Both stores must be connected before a test begins, since a write to a server without
        // its Redis is answered with 503.
        ASSERT_TRUE(within(5000ms, [&] { return stores[0]->connected() && stores[1]->connected(); }));
    }

    // Derived fixtures override this to decide when a silent Redis counts as gone. It is called
    // from `SetUp`, not from a constructor, so the override takes effect.
    virtual std::chrono::milliseconds replyTimeout() const { return 1s; }
    std::string url(int server, const std::string& path) const { return servers[server]->baseAddress() + path; }
    std::string read(int server, const std::string& path) {
        engine::http::Connection c;
        return c.get(url(server, path)).body;
    }
    // The values go into the query as they are, without escaping, so a caller can pass percent
    // escapes of its own, and must escape whatever the URL could not carry.
    int write(int server, const std::string& x, const std::string& y) {
        engine::http::Connection c;
        return c.get(url(server, "ajaxwrite.php?x=" + x + "&y=" + y)).status;
    }
    std::string metrics(int server) {
        engine::http::Connection c;
        return c.get("http://127.0.0.1:" + std::to_string(servers[server]->port()) + "/metrics").body;
    }

    // Members are destroyed in reverse order: the borrowed pointers first, then the servers that
    // own the stores, and Redis last, so the servers shut down while Redis is still there.
    std::unique_ptr<RedisProcess> redis;
    std::unique_ptr<PositionServer> servers[2];
    std::vector<RedisStore*> stores;
};

TEST_F(RedisStoreTest, AWriteToOneServerIsReadFromTheOther) {
    EXPECT_EQ(read(1, "readx.php"), "0");
    ASSERT_EQ(write(0, "12,5", "-3.25"), 200);
    const auto written = std::chrono::steady_clock::now();
    // The write is acknowledged by server 0 before server 1 need have heard of it, so the read is
    // polled. Once x has arrived, y and the count are checked without waiting, because they belong
    // to the same update.
    ASSERT_TRUE(within(2000ms, [&] { return read(1, "readx.php") == "12,5"; })) << read(1, "readx.php");
    const auto seen = std::chrono::steady_clock::now() - written;
    // The delay is recorded in the test report and not compared with anything, so a slow machine
    // cannot fail the test by it.
    RecordProperty("read_back_us", std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(seen).count()));
    EXPECT_EQ(read(1, "ready.php"), "-3.25");
    EXPECT_EQ(read(1, "ajax.php"), "1");
    // A value that would mean something to Redis's own protocol or to the script stays plain text.
    ASSERT_EQ(write(1, "1e5", "-0"), 200);
    ASSERT_TRUE(within(2000ms, [&] { return read(0, "ajax.php") == "2"; }));
    EXPECT_EQ(read(0, "readx.php"), "1e5");
    EXPECT_EQ(read(0, "ready.php"), "-0");
    // The escapes decode to a line break followed by a Redis command; the server must refuse the
    // value as a bad request.
    EXPECT_EQ(write(0, "1%0D%0AFLUSHALL", "2"), 400);
}

TEST_F(RedisStoreTest, ConcurrentWritersOverBothServersAreAllCounted) {
    constexpr int writers = 1000;
    constexpr int writesEach = 3;
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back([&, w] {
            engine::http::Connection c;
            for (int i = 0; i < writesEach; ++i) {
                // Each write has a value of its own: writer 2 sends 6, 7 and 8, and the whole run
                // covers 0 to 2999. Even writers use server 0 and odd ones server 1, 500 on each.
                const std::string value = std::to_string(w * writesEach + i);
                if (c.get(url(w % 2, "ajaxwrite.php?x=" + value + "&y=" + value)).status == 200) ++accepted;
            }
        });
    for (auto& t : threads) t.join();
    // Nothing refuses a write while Redis is up and keeping pace.
    EXPECT_EQ(accepted.load(), writers * writesEach);
    const std::string expected = std::to_string(accepted.load());
    EXPECT_TRUE(within(5000ms, [&] { return read(0, "ajax.php") == expected && read(1, "ajax.php") == expected; }))
        << read(0, "ajax.php") << " and " << read(1, "ajax.php") << ", expected " << expected;
    // x and y come from the same write: the script sets both at once.
    EXPECT_EQ(read(0, "readx.php"), read(1, "ready.php"));
}

TEST_F(RedisStoreTest, LosingRedisRefusesWritesKeepsReadsAndRecovers) {
    std::atomic<bool> running{true};
    std::atomic<int> refused{0};
    std::vector<std::thread> load;
    for (int w = 0; w < 8; ++w)
        load.emplace_back([&, w] {
            engine::http::Connection c;
            // Counting from 1 keeps the value 0 out of the load, so a later read of "0" can only
            // mean that no write was seen. The factor of a million keeps the writers' ranges
            // apart.
            for (int i = 1; running; ++i) {
                const std::string value = std::to_string(w * 1000000 + i);
                if (c.get(url(w % 2, "ajaxwrite.php?x=" + value + "&y=" + value)).status == 503) ++refused;
            }
        });
    ASSERT_TRUE(within(2000ms, [&] { return read(0, "ajax.php") != "0"; }));
    redis->kill();
    EXPECT_TRUE(within(3000ms, [&] { return refused > 0; }));
    running = false;
    for (auto& t : load) t.join();
    EXPECT_EQ(write(0, "-5,5", "6"), 503);
    EXPECT_EQ(write(1, "-5,5", "6"), 503);
    // Reads answer the last position known, the same number on every read.
    const std::string lastX = read(0, "readx.php");
    EXPECT_NE(lastX, "0");
    EXPECT_NE(lastX, "-5,5");  // the refused write left no trace
    // Every write of the load sent the same number as x and y, so a differing y would mean a
    // position put together from two writes.
    EXPECT_EQ(read(0, "ready.php"), lastX);
    EXPECT_EQ(read(0, "readx.php"), lastX);
    EXPECT_NE(read(1, "readx.php"), "0");
    const std::string counts = metrics(0);
    // The space before the 0 and the newline after it pin the whole value: a count of 10 does not
    // match, and neither does 0 followed by more digits.
    EXPECT_EQ(counts.find("orvball_posserver_store_errors_total 0\n"), std::string::npos) << counts;

    redis->start();
    // The write itself is the probe: it is repeated until the server has found the new Redis and
    // takes it.
    ASSERT_TRUE(within(5000ms, [&] { return write(0, "7,5", "8") == 200; }));
    EXPECT_TRUE(within(2000ms, [&] { return read(1, "readx.php") == "7,5"; })) << read(1, "readx.php");
    EXPECT_EQ(read(1, "ready.php"), "8");
}

// Redis stopped for longer than the queue lasts, but not for so long that it counts as gone.
class SlowRedisTest : public RedisStoreTest {
protected:
    // Longer than the 30 seconds the test allows for filling the queues, so the pause is not taken
    // for a lost Redis.
    std::chrono::milliseconds replyTimeout() const override { return 60s; }
};

TEST_F(SlowRedisTest, AFullQueueRefusesWritesAndKeepsEveryWriteItTook) {
    ASSERT_EQ(write(0, "4,5", "-4"), 200);
    ASSERT_TRUE(within(2000ms, [&] { return read(1, "readx.php") == "4,5"; }));
    redis->pause();
    std::atomic<bool> running{true};
    std::atomic<int> accepted[2] = {0, 0};
    std::atomic<int> refused[2] = {0, 0};
    std::atomic<int> otherwise{0};
    std::vector<std::thread> load;
    for (int w = 0; w < 16; ++w)
        load.emplace_back([&, w] {
            engine::http::Connection c;
            for (int i = 1; running; ++i) {
                const std::string value = std::to_string(w * 1000000 + i);
                const int status = c.get(url(w % 2, "ajaxwrite.php?x=" + value + "&y=" + value)).status;
                // The conditional picks one of the counters itself, not a copy, so the increment
                // lands on the shared atomic. Any status besides 200 and 503 goes to `otherwise`,
                // which must stay 0.
                ++(status == 200 ? accepted[w % 2] : status == 503 ? refused[w % 2] : otherwise);
            }
        });
    // Each server has a queue of its own and eight of the sixteen writers, so both must be seen
    // refusing before the load stops.
    const bool filled = within(30000ms, [&] { return refused[0] > 100 && refused[1] > 100; });
    running = false;
    for (auto& t : load) t.join();
    ASSERT_TRUE(filled) << "accepted " << accepted[0] << " and " << accepted[1] << " with Redis stopped";
    EXPECT_EQ(otherwise.load(), 0);
    // Every write taken waits, and what waits is bounded: a full queue and the batch on its way.
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(stores[s]->queued(), static_cast<std::size_t>(accepted[s])) << "server " << s;
        // The batch already sent counts as queued until Redis answers it, which is why the total
        // goes past `mostQueued`, by one batch at most.
        EXPECT_GT(stores[s]->queued(), RedisStore::mostQueued);
        EXPECT_LE(stores[s]->queued(), RedisStore::mostQueued + RedisStore::batchSize);
        const std::string counts = metrics(s);
        // The leading newline ties the match to the start of a line, and the trailing one to the
        // whole number. This must be checked before the extra refused write below, which `refused`
        // does not count.
        EXPECT_NE(counts.find("\norvball_posserver_unavailable_total " + std::to_string(refused[s]) + "\n"),
                  std::string::npos)
            << counts;
        EXPECT_NE(counts.find("\norvball_posserver_store_queued_writes " + std::to_string(stores[s]->queued()) + "\n"),
                  std::string::npos)
            << counts;
    }
    // Reads do not wait on the stopped Redis: they answer the last position it sent.
    EXPECT_EQ(read(1, "readx.php"), "4,5");
    EXPECT_EQ(read(0, "ajax.php"), "1");
    EXPECT_EQ(write(1, "9", "9"), 503);

    redis->resume();
    // The 1 is the write made before the pause. Refused writes must not show up in the total.
    const std::string expected = std::to_string(1 + accepted[0] + accepted[1]);
    EXPECT_TRUE(within(10000ms, [&] { return read(0, "ajax.php") == expected && read(1, "ajax.php") == expected; }))
        << read(0, "ajax.php") << " and " << read(1, "ajax.php") << ", expected " << expected;
    // A server's last batch is in Redis, and so in the counts, a moment before the server has read
    // Redis's answer to it and let it go.
    for (int s = 0; s < 2; ++s) {
        EXPECT_TRUE(within(2000ms, [&] { return stores[s]->queued() == 0u; }))
            << "server " << s << " still holds " << stores[s]->queued();
        EXPECT_EQ(stores[s]->errors(), 0u);
    }
    EXPECT_EQ(write(1, "-1", "2,5"), 200);
    EXPECT_TRUE(within(2000ms, [&] { return read(0, "ready.php") == "2,5"; })) << read(0, "ready.php");
}

// Redis stopped for longer than the servers wait for an answer: taken for gone, not waited on.
class HungRedisTest : public RedisStoreTest {
protected:
    std::chrono::milliseconds replyTimeout() const override { return 200ms; }
};

TEST_F(HungRedisTest, ARedisThatStopsAnsweringIsTakenForGoneAndComesBack) {
    ASSERT_EQ(write(0, "3", "4"), 200);
    ASSERT_TRUE(within(2000ms, [&] { return read(1, "ajax.php") == "1"; }));
    redis->pause();
    // The first write is taken, and waits for an answer that does not come.
    EXPECT_EQ(write(0, "5", "6"), 200);
    // Writes are taken until the 200 ms without an answer have passed; from then on they must be
    // refused.
    EXPECT_TRUE(within(5000ms, [&] { return write(0, "7", "8") == 503; }));
    // Every new connection to it hangs as well: the store stays down, and says why.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(write(0, "7", "8"), 503);
    EXPECT_FALSE(stores[0]->connected());
    // More than one error shows that the store kept trying after the first timeout; the 500 ms of
    // sleep leave room for another 200 ms wait.
    EXPECT_GT(stores[0]->errors(), 1u);
    // The write of 5 was taken but never confirmed by Redis, so reads still give the position from
    // before the pause.
    EXPECT_EQ(read(0, "readx.php"), "3");
    redis->resume();
    EXPECT_TRUE(within(5000ms, [&] { return write(0, "9", "10") == 200; }));
    EXPECT_TRUE(within(2000ms, [&] { return read(1, "ready.php") == "10"; })) << read(1, "ready.php");
}

TEST(RedisAddressTest, ParsesTheAddressOrSaysWhatIsWrong) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        int db;
    };
    // Without a slash the database is 0, but a slash must be followed by a number: 3 passes, 16
    // and an empty one do not. Ports 0 and 70000 lie on either side of the valid range of 1 to
    // 65535.
    const Case cases[] = {
        {"redis://127.0.0.1:6379", true, "127.0.0.1", 6379, 0},
        {"redis://cache.local:7000/3", true, "cache.local", 7000, 3},
        {"redis://127.0.0.1", false, "", 0, 0},
        {"redis://:6379", false, "", 0, 0},
        {"redis://h:0", false, "", 0, 0},
        {"redis://h:70000", false, "", 0, 0},
        {"redis://h:6379/", false, "", 0, 0},
        {"redis://h:6379/16", false, "", 0, 0},
        {"redis://h:6379/x", false, "", 0, 0},
        {"redis://h;x:6379", false, "", 0, 0},
        {"http://h:6379", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto address = engine::posserver::parseRedisAddress(c.url, error);
        // This has to be an ASSERT: the lines below dereference `address` whenever `c.ok` is true.
        ASSERT_EQ(address.has_value(), c.ok) << c.url;
        if (!c.ok) {
            EXPECT_NE(error.find(c.url), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->db, c.db);
    }
}

} // namespace
