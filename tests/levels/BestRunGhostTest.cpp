// The ghost of the best run rolls that run's recorded path by the level's clock, and shows only in a fresh run of a level with one.
#include "app/GameHooks.h"
#include "ball/BestRunGhost.h"
#include "controller/StoreKeys.h"
#include "engine/headless/HeadlessGame.h"
#include "engine/replay/ReplayToWatch.h"
#include "engine/runtime/GameContent.h"
#include "engine/runtime/LocalReplays.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace tests {
namespace {

using platform::Vec3;
namespace keys = controller::keys;

// Frames of one physics step each: the ball after frame k is the recorded path's point k.
constexpr float stepFrame = 1.0f / 50.0f;
// The path keeps steps of 1/128; the clock adds a little float rounding.
constexpr float onPath = 0.006f;

::testing::AssertionResult near(Vec3 a, Vec3 b) {
    if (std::fabs(a.x - b.x) <= onPath && std::fabs(a.y - b.y) <= onPath && std::fabs(a.z - b.z) <= onPath)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not at (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

class BestRunGhostTest : public ::testing::Test {
protected:
    BestRunGhostTest() : hooks(app::gameHooks()) {
        std::string error;
        content = engine::runtime::GameContent::open(ORVBALL_ASSETS_DIR, hooks, error);
        EXPECT_TRUE(content) << error;
    }
    std::unique_ptr<engine::headless::HeadlessGame> newGame(const TempDir& where) {
        return std::make_unique<engine::headless::HeadlessGame>(log, where.path() / "save.db", content->registry(),
                                                                content->scenes(), hooks, 5);
    }
    static Vec3 ballOf(engine::headless::HeadlessGame& game) { return game.engine().find("aPlayer")->position(); }
    static platform::Object* ghostOf(engine::headless::HeadlessGame& game) {
        return game.engine().find(ball::BestRunGhost::objectName);
    }
    // The autopilot finishes level1e in frames of one step; where the ball was before the first
    // frame and after each.
    std::vector<Vec3> finishLevel1e(engine::headless::HeadlessGame& game) {
        engine::runtime::SessionOptions options;
        options.scene = "level1e";
        options.autopilot = true;
        EXPECT_TRUE(game.session().start(options));
        std::vector<Vec3> run{ballOf(game)};
        while (!game.session().levelFinished() && run.size() < 40000) {
            game.frame(stepFrame);
            run.push_back(ballOf(game));
        }
        EXPECT_TRUE(game.session().levelFinished());
        return run;
    }
    // Level `scene` again in the same game, after `before` set the store; its first frame run.
    void playAgain(engine::headless::HeadlessGame& game, const std::string& scene,
                   const std::function<void(platform::Store&)>& before = {}) {
        if (before) before(game.engine().store());
        ASSERT_TRUE(game.engine().loadSceneNow(scene).ok());
        game.frame(0.01f);
    }

    TempDir dir;
    RecordingLog log;
    engine::runtime::GameHooks hooks;
    std::unique_ptr<engine::runtime::GameContent> content;
};

// In the next run the ghost is where the best run's ball was at the same reading of the clock:
// on a recorded point at whole steps, halfway between two at half steps, and at the last one
// once the run is over.
TEST_F(BestRunGhostTest, TheGhostIsWhereTheBestRunsBallWasAtTheSameClock) {
    auto game = newGame(dir);
    const std::vector<Vec3> best = finishLevel1e(*game);
    ASSERT_GT(best.size(), 1000u);
    game->session().setAutopilot(false);
    playAgain(*game, "level1e");
    std::size_t halfSteps = 1;
    for (const std::size_t at : {std::size_t{2}, std::size_t{3}, std::size_t{401}, std::size_t{1000}, best.size() - 1,
                                 2 * best.size() + 50}) {
        for (; halfSteps < at; ++halfSteps) game->frame(0.01f);
        const platform::Object* ghost = ghostOf(*game);
        ASSERT_TRUE(ghost) << "after " << at << " half steps";
        const std::size_t step = at / 2;
        const Vec3 expected = step + 1 >= best.size() - 1 ? best[best.size() - 2]
                              : at % 2 == 0             ? best[step]
                                                        : Vec3::lerp(best[step], best[step + 1], 0.5f);
        EXPECT_TRUE(near(ghost->position(), expected)) << "after " << at << " half steps";
    }
    // The recorded path itself: a point as each step of the run began, so one fewer than the
    // places above (the last frame's end never began a step).
    engine::runtime::LocalReplays replays(dir.path() / "replays.db", log);
    const std::vector<Vec3> path = replays.bestRunPath("level1e");
    ASSERT_EQ(path.size(), best.size() - 1);
    for (std::size_t k = 0; k < path.size(); k += 97) EXPECT_TRUE(near(path[k], best[k])) << "point " << k;
    replays.setWatching();
    EXPECT_TRUE(replays.bestRunPath("level1e").empty()) << "no best run while a replay is watched";
}

// No ghost when the setting is off, in a continued run, in a level never finished, or while the
// best run itself is watched; a stored setting that is no 0 leaves it on.
TEST_F(BestRunGhostTest, TheGhostShowsOnlyInAFreshRunOfAFinishedLevelWhileTheSettingIsOn) {
    auto game = newGame(dir);
    finishLevel1e(*game);
    game->session().setAutopilot(false);
    struct Case {
        const char* what;
        const char* scene;
        std::function<void(platform::Store&)> before;
        bool shown;
    };
    const auto setting = [](std::function<void(platform::Store&)> set) {
        return [set](platform::Store& store) {
            store.deleteKey(keys::bestRunGhost);
            set(store);
        };
    };
    const std::vector<Case> cases = {
        {"setting absent", "level1e", setting([](platform::Store&) {}), true},
        {"setting off", "level1e", setting([](platform::Store& s) { s.setInt(keys::bestRunGhost, 0); }), false},
        {"setting on", "level1e", setting([](platform::Store& s) { s.setInt(keys::bestRunGhost, 1); }), true},
        {"setting 7", "level1e", setting([](platform::Store& s) { s.setInt(keys::bestRunGhost, 7); }), true},
        {"setting a float 0", "level1e", setting([](platform::Store& s) { s.setFloat(keys::bestRunGhost, 0.0f); }), true},
        {"setting a text", "level1e", setting([](platform::Store& s) { s.setString(keys::bestRunGhost, "0"); }), true},
        {"a level never finished", "level2e", setting([](platform::Store&) {}), false},
        {"a continued run", "level1e",
         setting([](platform::Store& s) {
             s.setString(keys::resumeLevelName, "level1e");
             s.setFloat(keys::runTime, 12.0f);
             s.setFloat(keys::checkpointX, 0.0f);
             s.setFloat(keys::checkpointY, 0.5f);
             s.setFloat(keys::checkpointZ, 0.0f);
             s.setInt(keys::resume, 1);
         }),
         false},
    };
    for (const Case& c : cases) {
        playAgain(*game, c.scene, c.before);
        EXPECT_EQ(ghostOf(*game) != nullptr, c.shown) << c.what;
        game->engine().store().setInt(keys::resume, 0);
    }

    // Watching the best run: the watched game's own replays file is a scratch one, so it is the
    // session, not an empty file, that must keep the ghost away; it is asked with the real file.
    game.reset();
    std::string error;
    std::optional<engine::replay::ReplayToWatch> replay = engine::replay::loadReplay(dir.path() / "save.db", 1, log, error);
    ASSERT_TRUE(replay) << error;
    auto watching = newGame(dir);
    engine::runtime::SessionOptions options;
    options.scene = "level1e";
    options.recordReplays = false;
    watching->session().playBack(std::move(*replay));
    ASSERT_TRUE(watching->session().start(options));
    for (int i = 0; i < 5; ++i) watching->frame(stepFrame);
    EXPECT_FALSE(ghostOf(*watching)) << "watching a replay";
}

// The ghost is drawn only: a run beside it goes bit for bit as the same run without it.
TEST_F(BestRunGhostTest, TheGhostTouchesNothing) {
    std::vector<Vec3> ends;
    for (const bool shown : {true, false}) {
        TempDir own;
        auto game = newGame(own);
        finishLevel1e(*game);
        playAgain(*game, "level1e", [shown](platform::Store& s) { s.setInt(keys::bestRunGhost, shown ? 1 : 0); });
        EXPECT_EQ(ghostOf(*game) != nullptr, shown);
        for (int i = 0; i < 3000 && !game->session().levelFinished(); ++i) game->frame(stepFrame);
        ends.push_back(ballOf(*game));
    }
    EXPECT_EQ(std::memcmp(&ends[0], &ends[1], sizeof(Vec3)), 0)
        << "(" << ends[0].x << ", " << ends[0].y << ", " << ends[0].z << ") and (" << ends[1].x << ", " << ends[1].y
        << ", " << ends[1].z << ")";
}

} // namespace
} // namespace tests
