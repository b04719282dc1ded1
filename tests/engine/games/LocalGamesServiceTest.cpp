// The local games service: asynchronous requests, the profile, unlocks and best scores on disk.
#include "engine/games/LocalGamesService.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

namespace tests {
namespace {

using engine::games::LocalGamesService;

// Drives a LocalGamesService over a database file in a temporary folder. Requests only queue their
// result, so the helpers issue one, call deliverCompleted() and hand back what the callback
// received. Reopening the service on the same file stands for a restart and shows what was really
// stored. Reports count only while a profile is signed in, so most tests sign in first.
class LocalGamesServiceTest : public ::testing::Test {
protected:
    LocalGamesServiceTest() { reopen(); }
    std::filesystem::path file() const { return dir.path() / "games.db"; }
    void reopen() {
        // The old service must be gone before a new one opens the same file; assigning directly
        // would construct the new one while the old still held it.
        service.reset();
        service = std::make_unique<LocalGamesService>(file(), log);
    }
    /// Runs `request` with a callback and delivers it; what the callback got (nothing if not called).
    template <class Request> std::optional<bool> delivered(Request request) {
        // Stays empty if the callback never runs, and an empty optional equals neither true nor
        // false, so a lost callback fails both kinds of check.
        std::optional<bool> got;
        request([&](bool success) { got = success; });
        // Has to come before the return, as the callback refers to the local `got`.
        service->deliverCompleted();
        return got;
    }
    // An ASSERT in a helper leaves only the helper; the calling test runs on after a failed
    // sign-in.
    void signIn() { ASSERT_EQ(delivered([&](auto done) { service->signIn(done); }), true); }
    // Gives a default, empty record set when the callback is not run.
    platform::GamesRecords records() {
        platform::GamesRecords read;
        service->loadRecords([&](const platform::GamesRecords& r) { read = r; });
        service->deliverCompleted();
        return read;
    }

    // Declared before the service, so the folder and the log are still there while the service is
    // destroyed.
    TempDir dir;
    RecordingLog log;
    std::unique_ptr<LocalGamesService> service;
};

TEST_F(LocalGamesServiceTest, RequestsCompleteOnlyWhenDelivered) {
    std::optional<bool> got;
    service->signIn([&](bool success) { got = success; });
    EXPECT_FALSE(got.has_value()) << "never inside the call";
    EXPECT_FALSE(service->signedIn());
    service->deliverCompleted();
    EXPECT_EQ(got, true);
    EXPECT_TRUE(service->signedIn());

    // A request made by a callback waits for the next delivery.
    std::optional<bool> nested;
    // The inner report is queued while the outer one is being delivered. It must not join the
    // running delivery, or a callback that keeps making requests could hold up the frame for good.
    service->reportProgress("a", 100, [&](bool) { service->reportScore(5, "b", [&](bool s) { nested = s; }); });
    service->deliverCompleted();
    EXPECT_FALSE(nested.has_value());
    service->deliverCompleted();
    EXPECT_EQ(nested, true);
}

TEST_F(LocalGamesServiceTest, TheProfileUnlocksAndBestScoresOutliveTheService) {
    signIn();
    EXPECT_EQ(delivered([&](auto d) { service->reportProgress("achievement_level_1_easy", 100, d); }), true);
    // The report itself succeeds; it just leads to no unlock.
    EXPECT_EQ(delivered([&](auto d) { service->reportProgress("half", 50, d); }), true);
    EXPECT_EQ(delivered([&](auto d) { service->reportScore(150000, "leaderboard_level_1_easy", d); }), true);
    reopen();
    EXPECT_TRUE(service->signedIn()) << "the signed-in profile is kept";
    const platform::GamesRecords r = records();
    ASSERT_EQ(r.unlocked.size(), 1u) << "50 percent does not unlock";
    const std::string& when = r.unlocked.at("achievement_level_1_easy");
    // 19 characters fit a date and time to the second, with '-' after the four-digit year and ':'
    // after the hour.
    EXPECT_EQ(when.size(), 19u) << when;
    EXPECT_EQ(when[4], '-');
    EXPECT_EQ(when[13], ':');
    ASSERT_EQ(r.best.count("leaderboard_level_1_easy"), 1u);
    EXPECT_EQ(r.best.at("leaderboard_level_1_easy").score, 150000);
    EXPECT_EQ(r.best.at("leaderboard_level_1_easy").date.size(), 19u);
}

TEST_F(LocalGamesServiceTest, ALeaderboardKeepsTheLowestScoreAndAnUnlockItsFirstMoment) {
    signIn();
    struct Row {
        std::int64_t reported;
        std::int64_t best;
    };
    // Lower is better: 250000 and 131000 leave the best as it was, 130000 replaces it. A report
    // that doesn't improve the best still succeeds.
    const Row rows[] = {{200000, 200000}, {250000, 200000}, {200000, 200000}, {130000, 130000}, {131000, 130000}};
    for (const Row& r : rows) {
        EXPECT_EQ(delivered([&](auto d) { service->reportScore(r.reported, "board", d); }), true);
        EXPECT_EQ(records().best.at("board").score, r.best) << "after reporting " << r.reported;
    }
    delivered([&](auto d) { service->reportProgress("gate", 100, d); });
    const std::string first = records().unlocked.at("gate");
    // Neither the lower progress nor the second report may change the stored moment.
    delivered([&](auto d) { service->reportProgress("gate", 10, d); });
    EXPECT_EQ(records().unlocked.at("gate"), first) << "an unlocked achievement stays unlocked";
}

TEST_F(LocalGamesServiceTest, WhileSignedOutReportsFailAndNothingIsKept) {
    EXPECT_EQ(delivered([&](auto d) { service->reportProgress("a", 100, d); }), false);
    EXPECT_EQ(delivered([&](auto d) { service->reportScore(1000, "b", d); }), false);
    int opened = 0;
    // The opener is set before signing in, so a count of 0 comes from being signed out and not
    // from a missing opener.
    service->setScreenOpener([&] { ++opened; });
    service->showAchievements();
    service->deliverCompleted();
    EXPECT_EQ(opened, 0);
    signIn();
    // The refused reports must be dropped, not kept back until someone signs in.
    EXPECT_TRUE(records().unlocked.empty());
    EXPECT_TRUE(records().best.empty());
    service->showAchievements();
    EXPECT_EQ(opened, 0) << "the screen opens a frame later";
    service->deliverCompleted();
    EXPECT_EQ(opened, 1);
    service->signOut();
    // The sign-out has to be on disk as well, or the new service would find the old profile.
    reopen();
    EXPECT_FALSE(service->signedIn());
    EXPECT_TRUE(records().unlocked.empty()) << "no records while signed out";
}

TEST_F(LocalGamesServiceTest, ARefusedSignInLeavesThePlayerSignedOut) {
    service->setOptions({true});
    EXPECT_EQ(delivered([&](auto d) { service->signIn(d); }), false);
    EXPECT_FALSE(service->signedIn());
    service->setOptions({false});
    signIn();
}

TEST_F(LocalGamesServiceTest, IdentifiersAreStoredAsGivenWhateverTheyHold) {
    signIn();
    // The quote would end a text literal if the identifier were pasted into a statement. The later
    // report to "plain" shows that the table is still usable.
    const std::string odd = "x'); DROP TABLE leaderboards; --";
    EXPECT_EQ(delivered([&](auto d) { service->reportScore(7, odd, d); }), true);
    EXPECT_EQ(delivered([&](auto d) { service->reportScore(9, "plain", d); }), true);
    EXPECT_EQ(delivered([&](auto d) { service->reportProgress(odd, 100, d); }), true);
    const platform::GamesRecords r = records();
    EXPECT_EQ(r.best.at(odd).score, 7);
    EXPECT_EQ(r.best.at("plain").score, 9);
    EXPECT_EQ(r.unlocked.count(odd), 1u);
    EXPECT_EQ(delivered([&](auto d) { service->reportScore(1, "", d); }), false) << "an empty identifier";
}

TEST_F(LocalGamesServiceTest, ADamagedFileIsMovedAsideAndAFreshOneStarted) {
    // Closes the database first, so the service does not hold the file while it is overwritten.
    service.reset();
    {
        // The block closes the stream, and so writes everything out, before the service opens the
        // file.
        std::ofstream out(file(), std::ios::binary);
        out << "this is not a database, it only sits where one should be ....................................";
    }
    reopen();
    EXPECT_EQ(log.count("is damaged"), 1) << ::testing::PrintToString(log.lines);
    int asides = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        // Matches only at position 0: the name must begin with this text, and whatever follows is
        // left open.
        asides += entry.path().filename().string().find("games.db.damaged-") == 0 ? 1 : 0;
    }
    EXPECT_EQ(asides, 1);
    signIn();
    EXPECT_EQ(delivered([&](auto d) { service->reportScore(3, "b", d); }), true);
}

TEST_F(LocalGamesServiceTest, AnUnreachableFileRefusesEveryRequestWithOneErrorLine) {
    service.reset();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
    std::filesystem::create_directories(file());  // a folder where the file should be
    // Drops what the first opening may have logged, so the count covers the reopening alone.
    log.lines.clear();
    log.errors.clear();
    reopen();
    EXPECT_EQ(log.errors.size(), 1u) << ::testing::PrintToString(log.lines);
    // Refused although the options don't ask for it: without a usable file, signing in can't
    // succeed.
    EXPECT_EQ(delivered([&](auto d) { service->signIn(d); }), false);
    EXPECT_FALSE(service->signedIn());
    EXPECT_TRUE(records().best.empty());
}

} // namespace
} // namespace tests
