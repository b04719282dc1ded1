// The position server over real HTTP: what each path answers, what it refuses, what it reports.
#include "tests/online/ServerFixture.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using tests::ServerFixture;
using PositionServerTest = ServerFixture;

TEST_F(PositionServerTest, AnswersTheFourPathsAndRefusesTheRest) {
    struct Row {
        const char* what;
        std::string path;
        int status;
        std::string body;  // checked when not "*"
    };
    // The rows run in order against one server and build on each other: a read expects what the
    // last accepted write left. The read after the refused writes still gives "3,5", which shows
    // that a bad y or x does not change the other half either.
    const Row rows[] = {
        {"x before any write", "readx.php", 200, "0"},
        {"write", "ajaxwrite.php?x=3.5&y=-2", 200, "OK"},
        {"x back", "readx.php", 200, "3.5"},
        {"y back", "ready.php", 200, "-2"},
        {"comma text is a number", "ajaxwrite.php?x=3,5&y=1E%2B20", 200, "OK"},
        {"kept as written", "readx.php", 200, "3,5"},
        {"decoded", "ready.php", 200, "1E+20"},
        {"x not a number", "ajaxwrite.php?x=abc&y=1", 400, "*"},
        {"y missing", "ajaxwrite.php?x=1", 400, "*"},
        {"raw plus reads as a blank", "ajaxwrite.php?x=1E+20&y=1", 400, "*"},
        {"infinity is not kept", "ajaxwrite.php?x=Infinity&y=1", 400, "*"},
        {"two separators", "ajaxwrite.php?x=1.2.3&y=1", 400, "*"},
        {"refused writes changed nothing", "readx.php", 200, "3,5"},
        {"count of accepted writes", "ajax.php", 200, "2"},
        {"unknown path", "write.php", 404, "*"},
        {"the base folder itself", "", 404, "*"},
        {"too long", "readx.php?pad=" + std::string(2000, 'a'), 414, "*"},
    };
    for (const Row& row : rows) {
        const auto reply = get(row.path);
        EXPECT_EQ(reply.status, row.status) << row.what;
        // The star marks replies whose wording is not fixed; only their status counts.
        if (row.body != "*") {
            EXPECT_EQ(reply.body, row.body) << row.what;
        }
    }
    // Goes past the base folder to the root of the server, where the same file name must not be
    // found. It is also the third miss in the counts below.
    EXPECT_EQ(direct.get("http://127.0.0.1:" + std::to_string(server.port()) + "/readx.php").status, 404)
        << "outside the base path";
    const auto counts = server.counts();
    // The sums follow from the rows: two good writes, five refused ones, and three misses made up
    // of write.php, the bare base folder and the request outside it. The long address has a count
    // of its own and is not a miss.
    EXPECT_EQ(counts.writes, 2u);
    EXPECT_EQ(counts.rejected, 5u);
    EXPECT_EQ(counts.notFound, 3u);
    EXPECT_EQ(counts.tooLarge, 1u);
}

TEST_F(PositionServerTest, MetricsGiveTheCountsInPrometheusText) {
    ASSERT_EQ(get("ajaxwrite.php?x=1&y=2").status, 200);
    ASSERT_EQ(get("ajaxwrite.php?x=no&y=2").status, 400);
    ASSERT_EQ(get("readx.php").status, 200);
    ASSERT_EQ(get("nothing.php").status, 404);
    // This request counts itself: with the four above it the total is 5. The open connection
    // reported is the one that asks.
    const auto reply = direct.get("http://127.0.0.1:" + std::to_string(server.port()) + "/metrics");
    ASSERT_EQ(reply.status, 200);
    // The newlines around a sample pin the whole line, so a value of 10 would not pass for 1, nor
    // a longer name for a shorter one.
    for (const char* line : {"# TYPE orvball_posserver_requests_total counter\n", "\norvball_posserver_requests_total 5\n",
                             "\norvball_posserver_writes_total 1\n", "\norvball_posserver_rejected_total 1\n",
                             "\norvball_posserver_reads_total 1\n", "\norvball_posserver_not_found_total 1\n",
                             "# TYPE orvball_posserver_open_connections gauge\n",
                             "\norvball_posserver_open_connections 1\n", "\norvball_posserver_store_errors_total 0\n",
                             "# TYPE orvball_posserver_store_queued_writes gauge\n"}) {
        EXPECT_NE(reply.body.find(line), std::string::npos) << line << " in:\n" << reply.body;
    }
    EXPECT_EQ(server.counts().notFound, 1u) << "the metrics path is not a miss";
}

TEST(PositionServerNumbers, AcceptsDecimalTextOfEitherSeparatorOnly) {
    struct Row {
        const char* text;
        bool accepted;
    };
    // The limits are those of a normal float, not of a double. 3.4e38 lies just under the largest
    // and 3.5e38 over it, while 1.2e-38 lies just above the smallest normal one and 1e-50 far
    // below. The long row of digits is past the upper limit too. No blanks are trimmed, so "3.5 "
    // is refused.
    const Row rows[] = {{"3.5", true},   {"3,5", true},   {"-2", true},      {"+7", true},     {"1E+20", true},
                        {"1.5e-07", true}, {".5", true},  {"5.", true},      {"", false},      {"-", false},
                        {"1.2,3", false}, {"1e", false},  {"e5", false},     {"3.5 ", false},  {"Infinity", false},
                        {"NaN", false},  {"1e999", false}, {"0x10", false}, {"1e308", false},  {"-3.5e38", false},
                        {"3.4e38", true}, {"-3,4E+38", true}, {"1e-50", false}, {"1.2e-38", true}, {"12345678901234567890123456789012345678901234567890123456789012345", false}};
    for (const Row& row : rows) {
        EXPECT_EQ(engine::posserver::acceptableNumber(row.text), row.accepted) << "\"" << row.text << "\"";
    }
}

TEST(PositionServerSettings, BasePathsAreFoldersOfSafeSegments) {
    struct Row {
        const char* path;
        bool valid;
    };
    // A good path starts and ends with a slash. "//" fails for its empty segment, and ".." is
    // refused although single dots inside a name are fine.
    const Row rows[] = {{"/", true},      {"/orvball/", true}, {"/a/b-c_d.e/", true}, {"orvball/", false},
                        {"/orvball", false}, {"//", false},    {"/a/../", false},     {"/a b/", false}};
    for (const Row& row : rows) EXPECT_EQ(engine::posserver::validBasePath(row.path), row.valid) << row.path;
}

TEST_F(PositionServerTest, ABusyPortIsReportedWithTheAddress) {
    engine::posserver::ServerSettings s = settings();
    // The fixture's server already listens on this port, so the second one cannot bind it.
    s.port = server.port();
    engine::posserver::PositionServer second(s);
    // start() returns an error text on failure and nothing on success, so a true value here means
    // that it failed.
    const auto error = second.start();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("127.0.0.1:" + std::to_string(server.port())), std::string::npos) << *error;
}

TEST(PositionServerReport, WritesALineOfCountsEachPeriod) {
    // The mutex and the lines are declared before the server, so they are still there for a report
    // made while it stops.
    std::mutex mutex;
    std::vector<std::string> lines;
    engine::posserver::ServerSettings s = ServerFixture::settings();
    // Short, so that several periods pass within the test, some with requests and some without.
    s.reportEvery = std::chrono::milliseconds(30);
    s.report = [&](const std::string& line) {
        // Reports can come from the server's side while the test goes through the lines.
        std::lock_guard lock(mutex);
        lines.push_back(line);
    };
    engine::posserver::PositionServer server(s);
    ASSERT_FALSE(server.start());
    {
        // Closed before the stop, which otherwise waits out the kept-alive connection.
        engine::http::Connection connection;
        EXPECT_EQ(connection.get(server.baseAddress() + "ajaxwrite.php?x=1&y=2").status, 200);
        EXPECT_EQ(connection.get(server.baseAddress() + "nothing").status, 404);
    }
    // The requests may straddle a period; over all lines each is counted once.
    const auto tally = [&](const char* part) {
        // Counts lines, not requests. The lock is held for one count only, so reports can get in
        // between two polls. The blanks in the searched text keep "writes=1" from matching
        // "writes=10".
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for both counts, since the write and the miss may be reported in different lines. The
    // time limit keeps a missing report from hanging the test.
    while ((tally(" writes=1 ") < 1 || tally("not_found=1 ") < 1) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // About three more periods. They give a count that was wrongly repeated time to show up, and
    // bring a line with no writes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    // Exactly one line: the count starts again each period. A running total would show 1 in the
    // later lines as well.
    EXPECT_EQ(tally(" writes=1 "), 1);
    EXPECT_EQ(tally("not_found=1 "), 1);
    EXPECT_GE(tally(" writes=0 "), 1) << "periods without writes are reported too";
    // Taken only after the last tally(), which locks the same mutex; calling it from here on would
    // deadlock, as the mutex is not recursive.
    std::lock_guard lock(mutex);
    for (const auto& line : lines) EXPECT_NE(line.find("writes accepted in all="), std::string::npos) << line;
    // The total over all periods stays at 1 in the last line, even when that period had no writes.
    EXPECT_NE(lines.back().find("writes accepted in all=1"), std::string::npos) << lines.back();
}

} // namespace
