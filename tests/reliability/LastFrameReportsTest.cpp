// A signed-in run that ends on its completion frame: what that frame reported reaches the games service.
#include "controller/gpsconstant.h"
#include "engine/games/LocalGamesService.h"
#include "tests/reliability/ProgramFiles.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

namespace fs = std::filesystem;

// Opens a second service on the records the run left behind. The callback fills the local
// `records` by reference, so the answer has to be delivered before this returns; if none comes,
// the empty records fail the count checks in the test.
platform::GamesRecords recordsBeside(const fs::path& save) {
    RecordingLog log;
    engine::games::LocalGamesService games(engine::games::LocalGamesService::besideSave(save), log);
    platform::GamesRecords records;
    games.loadRecords([&](const platform::GamesRecords& loaded) { records = loaded; });
    games.deliverCompleted();
    return records;
}

TEST(LastFrameReportsTest, AnAutopilotRunEndingOnItsCompletionFrameReportsItsResult) {
    TempDir dir;
    const fs::path save = dir.path() / "save.db";
    {
        // The sign-in happens in its own block, so this service is destroyed before the game
        // starts as another process, which shares only the location derived from `save`.
        RecordingLog log;
        engine::games::LocalGamesService games(engine::games::LocalGamesService::besideSave(save), log);
        games.signIn({});
        games.deliverCompleted();
        ASSERT_TRUE(games.signedIn()) << (log.errors.empty() ? "" : log.errors.front());
    }
    const ProgramResult run = runGame({"--headless", "--scene", "level1e", "--autopilot", "--save", save.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Tells a run that finished the level from one that merely exited with 0, before absent
    // records are blamed on reporting.
    ASSERT_NE(run.output.find("state=leveldone"), std::string::npos) << run.output;

    const platform::GamesRecords records = recordsBeside(save);
    const std::string achievement(controller::gpsconstant::achievement_level_1_easy);
    const std::string leaderboard(controller::gpsconstant::leaderboard_level_1_easy);
    EXPECT_EQ(records.unlocked.count(achievement), 1u) << "the achievement of the finished level was never reported";
    // Must stop the test here, because at() below throws for a key that is absent.
    ASSERT_EQ(records.best.count(leaderboard), 1u) << "the run's time never reached the leaderboard";
    // Reported only for runs over 120 s, in whole seconds as milliseconds.
    EXPECT_GT(records.best.at(leaderboard).score, 120000);
    // For example, 125000 leaves 0 and passes, while 125400 leaves 400 and fails.
    EXPECT_EQ(records.best.at(leaderboard).score % 1000, 0);
}

} // namespace
} // namespace tests
