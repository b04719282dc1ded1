// The game's HTTP client: completion only between frames, failures as empty text, addresses.
#include "engine/http/HttpClient.h"
#include "engine/posserver/PositionServer.h"
#include "tests/engine/http/SilentServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Waits until `condition` holds or 5 s have passed; returns whether it holds.
template <class Condition> bool waitUntil(Condition condition) {
    // The steady clock keeps the limit at 5 s even if the system time is changed meanwhile.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition() && std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asks once more after the loop, so a condition that came true during the last sleep still
    // counts. The condition therefore runs at least twice and must bear repeated calls.
    return condition();
}

// Delivers until the request is done or 5 s have passed.
bool deliverUntilDone(engine::http::HttpClient& client, const platform::HttpRequest& request) {
    // Each round delivers before it asks, because a reply that has arrived does not make the
    // request done by itself.
    return waitUntil([&] {
        client.deliverCompleted();
        return request.done();
    });
}

// Polls arrived(), which delivers nothing, to reach the state between arrival and delivery; only
// then does it call deliverCompleted() through the helper.
TEST(HttpClientTest, RepliesBecomeVisibleOnlyWhenDelivered) {
    engine::posserver::ServerSettings settings;
    // Port 0 lets the system pick a free port, so the address is asked for only after start().
    settings.port = 0;
    settings.threads = 4;
    engine::posserver::PositionServer server(settings);
    // start() yields something false on success.
    ASSERT_FALSE(server.start());
    engine::http::HttpClient client;
    auto request = client.get(server.baseAddress() + "readx.php");
    ASSERT_TRUE(waitUntil([&] { return client.arrived() == 1; })) << "no reply within 5 s";
    EXPECT_FALSE(request->done()) << "the reply has arrived but must still wait for the frame";
    // A request stays pending until it is delivered, not merely until its reply is in: 1 here, 0
    // after the delivery below.
    EXPECT_EQ(client.pending(), 1u);
    ASSERT_TRUE(deliverUntilDone(client, *request));
    EXPECT_EQ(request->text(), "0");
    EXPECT_EQ(client.pending(), 0u);
    auto missing = client.get(server.baseAddress() + "missing.php");
    ASSERT_TRUE(deliverUntilDone(client, *missing));
    EXPECT_EQ(missing->text(), "not found\n") << "an error page is text too";
}

TEST(HttpClientTest, AFailedRequestCompletesWithEmptyText) {
    engine::http::HttpClient client;
    // A port that was just free: nothing listens there.
    int port = 0;
    {
        engine::posserver::ServerSettings settings;
        settings.port = 0;
        settings.threads = 1;
        // Lives only to learn a port number. The end of this block destroys the server before the
        // request is made; with the server still up, the request would get a reply.
        engine::posserver::PositionServer server(settings);
        ASSERT_FALSE(server.start());
        port = server.port();
    }
    auto request = client.get("http://127.0.0.1:" + std::to_string(port) + "/readx.php");
    ASSERT_TRUE(deliverUntilDone(client, *request));
    EXPECT_EQ(request->text(), "");
}

TEST(HttpClientTest, AnAddressItCannotUseIsDoneAtOnce) {
    engine::http::HttpClient client;
    // In turn: nothing at all, another scheme, no host, no scheme, a space in the host, and a port
    // without a host. deliverCompleted() is never called here, so done() must already hold when
    // get() returns.
    for (const char* url : {"", "ftp://host/a", "http://", "localhost:80/a", "http://a b/c", "http://:80/"}) {
        auto request = client.get(url);
        EXPECT_TRUE(request->done()) << url;
        EXPECT_EQ(request->text(), "") << url;
    }
    EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClientTest, RequestsBeyondTheQueueAreRefusedAtOnce) {
    // Declared before the client, so it is destroyed after it and the port stays open for as long
    // as the client lives.
    tests::SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    engine::http::HttpClientSettings settings;
    // With a single worker, one unanswered request is enough to stop the queue from draining,
    // which makes the counts below exact.
    settings.workers = 1;
    settings.maxQueued = 2;
    engine::http::HttpClient client(settings);
    auto first = client.get(silent.address("/a"));
    // The worker takes the first request and hangs on it; two more fit in the queue.
    ASSERT_TRUE(waitUntil([&] { return client.queued() == 0; })) << "the worker did not take the request within 5 s";
    int refused = 0;
    // Of the 20 requests, 2 fill the queue and 18 come back done. The returned handles are dropped
    // at once, yet the queued two still count: 1 with the worker plus 2 queued makes 3 pending.
    for (int i = 0; i < 20; ++i) refused += client.get(silent.address("/b"))->done() ? 1 : 0;
    EXPECT_EQ(refused, 18);
    EXPECT_EQ(client.pending(), 3u);
    EXPECT_FALSE(first->done());
}

TEST(SplitAddressTest, SplitsOriginAndTarget) {
    struct Row {
        const char* url;
        const char* origin;
        const char* target;
    };
    // The origin keeps scheme, host and any port as written, even 443 for https. The target is
    // never empty: no path gives "/", and a bare query gets a slash before it, "/?x=1". Escapes
    // such as %2B stay encoded.
    const Row rows[] = {
        {"http://127.0.0.1:8740/orvball/readx.php", "http://127.0.0.1:8740", "/orvball/readx.php"},
        {"http://host/ajaxwrite.php?x=1E%2B20&y=-2", "http://host", "/ajaxwrite.php?x=1E%2B20&y=-2"},
        {"https://host.example:443", "https://host.example:443", "/"},
        {"http://host?x=1", "http://host", "/?x=1"},
    };
    for (const Row& row : rows) {
        const auto address = engine::http::splitAddress(row.url);
        // The result is dereferenced below, so an address that does not split must end the test
        // here.
        ASSERT_TRUE(address) << row.url;
        EXPECT_EQ(address->origin, row.origin) << row.url;
        EXPECT_EQ(address->target, row.target) << row.url;
    }
}

} // namespace
