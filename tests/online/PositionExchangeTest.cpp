// Upload and download of a position end to end: the game's components against our real server.
#include "engine/headless/HeadlessGame.h"
#include "online/InternetPosilejData.h"
#include "online/InternetPrijimejData.h"
#include "online/OnlineComponents.h"
#include "platform/World.h"
#include "tests/engine/http/ScriptedServer.h"
#include "tests/engine/http/SilentServer.h"
#include "tests/online/ServerFixture.h"
#include "tests/support/CodeScenes.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using online::InternetPosilejData;
using online::InternetPrijimejData;

// A headless game whose position-server setting points at `base`, with an empty scene loaded.
class PositionExchangeTest : public tests::ServerFixture {
protected:
    // The registry and the scene list are filled once and shared by each game that a test starts.
    PositionExchangeTest() {
        online::registerComponents(registry);
        scenes.addScene("test");
    }
    // The game goes before the server, so that no kept-alive connection holds up its stop.
    void TearDown() override { game.reset(); }

    // The address and the decimal separator are set before the scene loads and before any
    // component is spawned, so the first upload or download already uses them.
    void startGame(const std::string& base, char separator = '.') {
        // The new game is built before the assignment destroys an old one, and both would use the
        // same save file. Tests that start several games therefore reset the pointer at the end of
        // each row.
        game = std::make_unique<engine::headless::HeadlessGame>(log, dir.path() / "save.db", registry, scenes,
                                                                 engine::runtime::GameHooks{});
        game->config().positionServer = base;
        game->culture().setDecimalSeparator(separator);
        ASSERT_TRUE(game->engine().loadSceneNow("test").ok());
    }
    platform::Object* spawn(const char* name, platform::Vec3 at) {
        platform::Object* object = game->engine().createObject(name);
        object->setPosition(at);
        return object;
    }
    // Plays frames (a millisecond of real time apart, for the network) until `done` or 5 s.
    bool playUntil(const std::function<bool()>& done) {
        // The condition is checked before the deadline, so one that already holds plays no frame
        // and returns true.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            game->frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void playFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            game->frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    tests::TempDir dir;
    tests::RecordingLog log;
    tests::CodeScenes scenes;
    platform::ComponentRegistry registry;
    // Declared last and so destroyed first, before the log, the scenes and the registry that it
    // was built with.
    std::unique_ptr<engine::headless::HeadlessGame> game;
};

TEST_F(PositionExchangeTest, UploadWritesTheFloatTextOfTheCulture) {
    struct Row {
        const char* what;
        char separator;
        platform::Vec3 position;
        std::string addressEnd;
        std::string storedX;
        std::string storedY;
    };
    // z is never sent. In the last row 1e20 becomes the text 1E+20, whose plus must travel as %2B
    // because a raw one in a query reads as a blank. The server keeps the decoded text as it came,
    // comma included.
    const Row rows[] = {
        {"point culture", '.', {3.5f, -2.0f, 7.0f}, "ajaxwrite.php?x=3.5&y=-2", "3.5", "-2"},
        {"comma culture", ',', {3.5f, -2.0f, 7.0f}, "ajaxwrite.php?x=3,5&y=-2", "3,5", "-2"},
        {"exponent sign is encoded", '.', {1e20f, 0.25f, 0.0f}, "ajaxwrite.php?x=1E%2B20&y=0.25", "1E+20", "0.25"},
    };
    for (const Row& row : rows) {
        startGame(server.baseAddress(), row.separator);
        auto* upload = spawn("Uploaded", row.position)->addComponent<InternetPosilejData>();
        // One server serves all the rows and its count runs on, so each row waits for a rise above
        // its own start.
        const auto writesBefore = server.counts().writes;
        ASSERT_TRUE(playUntil([&] { return server.counts().writes > writesBefore; })) << row.what;
        EXPECT_EQ(upload->lastUploadAddress(), server.baseAddress() + row.addressEnd) << row.what;
        EXPECT_EQ(get("readx.php").body, row.storedX) << row.what;
        EXPECT_EQ(get("ready.php").body, row.storedY) << row.what;
        game.reset();
    }
    // The server takes the comma text as a number too, so no row may have been refused.
    EXPECT_EQ(server.counts().rejected, 0u);
}

TEST_F(PositionExchangeTest, DownloadPutsTheObjectAtTheServersXAndYWithZeroZ) {
    // Both values are exact in binary, so the checks below can compare floats with ==.
    ASSERT_EQ(get("ajaxwrite.php?x=4.25&y=-1.5").status, 200);
    startGame(server.baseAddress());
    // Starts away from the expected place on each axis, so that the z of 0 has to be set by the
    // download as well.
    platform::Object* follower = spawn("Follower", {9.0f, 9.0f, 9.0f});
    auto* download = follower->addComponent<InternetPrijimejData>();
    ASSERT_TRUE(playUntil([&] { return follower->position() == platform::Vec3{4.25f, -1.5f, 0.0f}; }))
        << follower->position().x << " " << follower->position().y << " " << follower->position().z;
    EXPECT_EQ(download->xpozice, 4.25f);
    EXPECT_EQ(download->ypozice, -1.5f);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PositionExchangeTest, OneObjectFollowsAnotherThroughTheServer) {
    startGame(server.baseAddress());
    platform::Object* leader = spawn("Uploaded", {1.5f, 2.5f, 3.0f});
    leader->addComponent<InternetPosilejData>();
    // Neither z is 0, so a follower at z 0 has taken over neither the leader's z nor its own.
    platform::Object* follower = spawn("Follower", {0.0f, 0.0f, 5.0f});
    follower->addComponent<InternetPrijimejData>();
    ASSERT_TRUE(playUntil([&] { return follower->position() == platform::Vec3{1.5f, 2.5f, 0.0f}; }));
    // The second move shows that upload and download go on after the first success.
    leader->setPosition({-4.0f, 0.5f, 3.0f});
    EXPECT_TRUE(playUntil([&] { return follower->position() == platform::Vec3{-4.0f, 0.5f, 0.0f}; }));
}

// A reply the culture cannot read: the stored text was written in the other culture.
TEST_F(PositionExchangeTest, AnUnreadableReplyEndsTheDownloadWhereItFails) {
    struct Row {
        const char* what;
        const char* write;
        float xAfter;  // xpozice afterwards; the object and ypozice never change
    };
    // In the comma culture "1.5" and "-0.5" cannot be read. In the first row x fails, so the good
    // y of 2 is not taken either. In the second x becomes 2, then y fails before the object is
    // moved.
    const Row rows[] = {
        {"bad x leaves everything", "ajaxwrite.php?x=1.5&y=2", 0.25f},
        {"bad y keeps the new x only", "ajaxwrite.php?x=2&y=-0.5", 2.0f},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(get(row.write).status, 200) << row.what;
        startGame(server.baseAddress(), ',');
        platform::Object* follower = spawn("Follower", {7.0f, 8.0f, 9.0f});
        auto* download = follower->addComponent<InternetPrijimejData>();
        // These start values differ from the numbers in the replies, so an assignment that should
        // not happen shows up.
        download->xpozice = 0.25f;
        download->ypozice = 0.75f;
        const auto readsBefore = server.counts().reads;
        // Waits for several reads, so that a later attempt has the chance to do what the first did
        // not. The frames after it let replies already counted by the server reach the game.
        ASSERT_TRUE(playUntil([&] { return server.counts().reads >= readsBefore + 6; })) << row.what;
        playFrames(3);
        EXPECT_EQ(download->xpozice, row.xAfter) << row.what;
        EXPECT_EQ(download->ypozice, 0.75f) << row.what;
        // The extra parentheses are needed because the macro would otherwise split its arguments
        // at the commas inside the braces.
        EXPECT_EQ(follower->position(), (platform::Vec3{7.0f, 8.0f, 9.0f})) << row.what;
        game.reset();
    }
}

TEST_F(PositionExchangeTest, WithTheServerDownTheObjectStaysAndTheGameGoesOn) {
    struct Row {
        const char* what;
        std::string base;
    };
    // Read before the stop: the port just given up is one where nothing is expected to listen.
    const int closedPort = server.port();
    server.stop();
    // The first base is well formed but refuses connections; the second has neither scheme nor
    // host.
    const Row rows[] = {
        {"nothing listens", "http://127.0.0.1:" + std::to_string(closedPort) + "/orvball/"},
        {"not an address", "orvball/"},
    };
    for (const Row& row : rows) {
        startGame(row.base);
        spawn("Uploaded", {1.0f, 2.0f, 0.0f})->addComponent<InternetPosilejData>();
        platform::Object* follower = spawn("Follower", {7.0f, 8.0f, 9.0f});
        follower->addComponent<InternetPrijimejData>();
        playFrames(60);
        // Each row has a new game, so its count starts from zero. All sixty frames must have run
        // in spite of the failed requests.
        EXPECT_EQ(game->engine().time().frameCount(), 60u) << row.what;
        EXPECT_EQ(follower->position(), (platform::Vec3{7.0f, 8.0f, 9.0f})) << row.what;
        // The log is shared by the rows, and failed requests must not be written to it as errors.
        EXPECT_TRUE(log.errors.empty()) << row.what;
        game.reset();
    }
}

// A server that takes connections and never answers: only a few requests may wait on it.
TEST_F(PositionExchangeTest, ASilentServerHoldsOnlyAFewRequestsOfEachKind) {
    tests::SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    startGame(silent.address("/orvball/"));
    auto* upload = spawn("Uploaded", {1.0f, 2.0f, 0.0f})->addComponent<InternetPosilejData>();
    platform::Object* follower = spawn("Follower", {7.0f, 8.0f, 9.0f});
    follower->addComponent<InternetPrijimejData>();
    // Uploads and x reads start by themselves, but these reads are started by hand. They are the 3
    // in both sums below.
    for (int i = 0; i < 3; ++i) upload->startSequence("NactiData", upload->NactiData());
    // Enough frames for far more uploads than the limit, if nothing held them back.
    playFrames(120);
    // Uploads, x reads and "ajax.php" reads; no y read starts before an x reply.
    EXPECT_EQ(game->http().pending(), InternetPosilejData::requestsInFlight + InternetPrijimejData::requestsInFlight + 3);
    EXPECT_EQ(follower->position(), (platform::Vec3{7.0f, 8.0f, 9.0f}));
    // The sequences are bounded as well as the requests, so waiting ones do not pile up frame
    // after frame.
    EXPECT_LE(game->engine().sequenceCount(), 2 * InternetPosilejData::requestsInFlight + 3);
}

// Our server never keeps them, but another could send them: not numbers, so nothing moves.
TEST_F(PositionExchangeTest, NonFiniteRepliesDoNotMoveTheObject) {
    // The largest float is about 3.4e38, so 1e39 is plain decimal text that still does not fit.
    for (const char* text : {"NaN", "Infinity", "-Infinity", "1e39"}) {
        // Atomic because the server's handler counts while the test's own thread reads. Declared
        // before the server so that it outlives it.
        std::atomic<int> reads{0};
        // Only x is bad. The y reply would be a good 1, so an object that moved in y alone would
        // be caught too.
        tests::ScriptedServer scripted([&](const std::string& target, const tests::ScriptedServer::Writer& out) {
            ++reads;
            const std::string body = target.ends_with("readx.php") ? text : "1";
            return out.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        });
        startGame(scripted.address("/orvball/"));
        platform::Object* follower = spawn("Follower", {7.0f, 8.0f, 9.0f});
        auto* download = follower->addComponent<InternetPrijimejData>();
        ASSERT_TRUE(playUntil([&] { return reads >= 6; })) << text;
        playFrames(3);
        EXPECT_EQ(follower->position(), (platform::Vec3{7.0f, 8.0f, 9.0f})) << text;
        // Still the starting value: the bad number is kept out of the field as well as out of the
        // position.
        EXPECT_EQ(download->xpozice, 0.0f) << text;
        // The server is local to this pass of the loop, so the game has to let go of its
        // connections first.
        game.reset();
    }
}

// Reads that hang on a slow server hold their own workers, not the uploads'.
TEST_F(PositionExchangeTest, HangingReadsDoNotHoldUpUploads) {
    std::atomic<int> uploads{0};
    tests::ScriptedServer scripted([&](const std::string& target, const tests::ScriptedServer::Writer& out) {
        // Leaves each request unanswered except the uploads, so the reads stay in flight for the
        // whole test.
        if (target.find("ajaxwrite.php") == std::string::npos) {
            out.hang();
            return false;
        }
        ++uploads;
        return out.send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK");
    });
    startGame(scripted.address("/orvball/"));
    spawn("Uploaded", {1.0f, 2.0f, 0.0f})->addComponent<InternetPosilejData>();
    spawn("Follower", {7.0f, 8.0f, 9.0f})->addComponent<InternetPrijimejData>();
    playFrames(60);
    // One upload a frame at most; the reads take their four slots at the first frames and hang.
    EXPECT_GE(uploads.load(), 30);
    // The server is a local and would be gone before TearDown() runs, so the game is ended here.
    game.reset();
}

TEST_F(PositionExchangeTest, TheReadOfTheWholeNumberTakesTheCountOfWrites) {
    ASSERT_EQ(get("ajaxwrite.php?x=1&y=1").status, 200);
    ASSERT_EQ(get("ajaxwrite.php?x=2&y=2").status, 200);
    // The refused write must not be counted, so the expected number is 2 and not 3.
    ASSERT_EQ(get("ajaxwrite.php?x=bad&y=2").status, 400);
    startGame(server.baseAddress());
    // No uploads of its own, so the count stays at 2.
    struct ReadOnly : InternetPosilejData {
        void update() override {}
    };
    auto* upload = spawn("Uploaded", {0.0f, 0.0f, 0.0f})->addComponent<ReadOnly>();
    // Started by hand, since the component's own update does nothing here.
    upload->startSequence("NactiData", upload->NactiData());
    EXPECT_TRUE(playUntil([&] { return upload->actual == 2; })) << upload->actual;
}

} // namespace
