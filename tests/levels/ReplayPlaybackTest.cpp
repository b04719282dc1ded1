// A recorded level play, played back in another game, ends with the ball exactly where the run left it.
#include "app/GameHooks.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/replay/ReplayToWatch.h"
#include "engine/runtime/GameContent.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tests {
namespace {

struct Ending {
    platform::Vec3 ball;
    std::string state;
    std::uint64_t frames = 0;
};

bool sameBits(platform::Vec3 a, platform::Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

platform::Vec3 ballOf(engine::headless::HeadlessGame& game) {
    platform::Object* ball = game.engine().find("aPlayer");
    return ball ? ball->position() : platform::Vec3{};
}

class ReplayPlaybackTest : public ::testing::TestWithParam<const char*> {
protected:
    ReplayPlaybackTest() : hooks(app::gameHooks()) {
        std::string error;
        content = engine::runtime::GameContent::open(ORVBALL_ASSETS_DIR, hooks, error);
        EXPECT_TRUE(content) << error;
    }
    // The autopilot plays 400 frames of level1e, then at most `most` frames of `scene` (to its
    // finish at most) in the same game; both recorded.
    Ending record(const std::string& scene, std::uint64_t most) {
        engine::headless::HeadlessGame game(log, dir.path() / "save.db", content->registry(), content->scenes(), hooks, 5);
        engine::runtime::SessionOptions options;
        options.scene = "level1e";
        options.autopilot = true;
        EXPECT_TRUE(game.session().start(options));
        for (int i = 0; i < 400; ++i) game.frame(1.0f / 60.0f);
        EXPECT_TRUE(game.engine().loadSceneNow(scene).ok());
        Ending end;
        while (end.frames < most && !game.session().levelFinished()) {
            game.frame(1.0f / 60.0f);
            ++end.frames;
        }
        end.ball = ballOf(game);
        end.state = game.flowState();
        return end;
    }
    // A game playing back replay `id` on a scratch save of its start, as the program watches one.
    struct Watching {
        Watching(engine::replay::ReplayToWatch replay, ReplayPlaybackTest& test, std::string& error)
            : scratch(replay.start.store, test.log, error),
              game(test.log, scratch.take(), test.content->registry(), test.content->scenes(), test.hooks, 99) {
            engine::runtime::SessionOptions options;
            options.scene = replay.start.scene;
            options.recordReplays = false;
            game.session().playBack(std::move(replay));
            started = game.session().start(options);
        }
        engine::replay::ScratchSave scratch;
        engine::headless::HeadlessGame game;
        bool started = false;
    };
    std::unique_ptr<Watching> watch(std::int64_t id) {
        std::string error;
        std::optional<engine::replay::ReplayToWatch> replay = engine::replay::loadReplay(dir.path() / "save.db", id, log, error);
        EXPECT_TRUE(replay) << error;
        if (!replay) return nullptr;
        auto watching = std::make_unique<Watching>(std::move(*replay), *this, error);
        EXPECT_TRUE(watching->started);
        return watching;
    }
    Ending playBack(std::int64_t id) {
        const std::unique_ptr<Watching> watching = watch(id);
        if (!watching) return {};
        engine::headless::HeadlessGame& game = watching->game;
        while (!game.session().replays().playbackOver()) game.frame(1.0f / 30.0f);  // its own seconds win
        return {ballOf(game), game.session().replays().stateAtEnd(), game.session().replays().framesPlayed()};
    }

    TempDir dir;
    RecordingLog log;
    engine::runtime::GameHooks hooks;
    std::unique_ptr<engine::runtime::GameContent> content;
};

// A finished run and one cut short mid-level, each after another level was played in the same
// game (its physics world, clock and random generator used before), end in the same place bit for
// bit in a game that played nothing before.
TEST_P(ReplayPlaybackTest, TheBallEndsWhereTheRunLeftIt) {
    const std::string level = GetParam();
    for (const std::uint64_t most : {std::uint64_t{2500}, std::uint64_t{1000000}}) {
        const Ending run = record(level, most);
        const std::int64_t id = most == 2500 ? 2 : 4;  // after level1e's
        const Ending played = playBack(id);
        EXPECT_EQ(played.frames, run.frames) << level << " replay " << id;
        EXPECT_EQ(played.state, run.state) << level << " replay " << id;
        EXPECT_TRUE(sameBits(played.ball, run.ball))
            << level << " replay " << id << ": ran to (" << run.ball.x << ", " << run.ball.y << ", " << run.ball.z
            << "), played back to (" << played.ball.x << ", " << played.ball.y << ", " << played.ball.z << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayPlaybackTest, ::testing::Values("level2e", "level5", "level8h"),
                         [](const auto& info) { return std::string(info.param); });

// The watcher stops a replay part way (Escape in the window): no frame of it runs after that.
using StopWatchingTest = ReplayPlaybackTest;

TEST_P(StopWatchingTest, AStoppedPlaybackRunsNoFurtherFrame) {
    record(GetParam(), 600);
    const std::unique_ptr<Watching> watching = watch(2);
    ASSERT_TRUE(watching && watching->started);
    engine::headless::HeadlessGame& game = watching->game;
    for (int i = 0; i < 200; ++i) game.frame(1.0f / 60.0f);
    const std::uint64_t played = game.session().replays().framesPlayed();
    ASSERT_GT(played, 0u);
    ASSERT_FALSE(game.session().replays().playbackOver());
    const platform::Vec3 ball = ballOf(game);

    game.session().replays().stopWatching();
    EXPECT_TRUE(game.session().replays().playbackOver());
    for (int i = 0; i < 30; ++i) game.frame(1.0f / 60.0f);
    EXPECT_EQ(game.session().replays().framesPlayed(), played);
    EXPECT_TRUE(sameBits(ballOf(game), ball));
}

INSTANTIATE_TEST_SUITE_P(Level, StopWatchingTest, ::testing::Values("level2e"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tests
