// Choosing and loading levels on the build's scenes: locks, loading texts, continue and replay.
#include "ball/OrvPlayer.h"
#include "controller/OrvUI.h"
#include "controller/StoreKeys.h"
#include "platform/World.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

// Drives the controller's menu and level operations and checks which scene ends up active. A load
// is only requested by the call and happens at the end of a frame, so tests read the loading text
// first and then call sceneAfterLoad. Locks and saved runs live in the store, which the tests fill
// before they enter the menu. saveRun produces a real saved run by playing a level and saving at a
// checkpoint.
class LevelFlowTest : public GameFixture {
protected:
    // The frame after the load lets the menu's objects start before a test uses them.
    void inMenu() {
        load("level0");
        step();
    }
    std::string loadingText() { return object("LoadingLevel").getComponent<platform::Text>()->text(); }
    void setLoadingText(const std::string& text) { object("LoadingLevel").getComponent<platform::Text>()->setText(text); }
    /// Runs the frame at whose end a requested load happens, and the next one.
    std::string sceneAfterLoad() {
        step(2);
        return engine().activeName();
    }
    /// A saved run of `level` at `where`, as a checkpoint box leaves it.
    void saveRun(const std::string& level, platform::Vec3 where) {
        // The level stays loaded afterwards. Tests that continue from the menu call inMenu next,
        // the others go on in this scene.
        load(level);
        step();
        ball::OrvPlayer& player = *object("aPlayer").getComponent<ball::OrvPlayer>();
        player.latestCheckpoint = where;
        player.SaveLevelProgress();
    }
};

TEST_F(LevelFlowTest, TheSelectedLevelLoadsOnlyWhenItsUnlockKeyHoldsOne) {
    struct Row {
        const char* name;
        std::int32_t level;
        std::int32_t difficulty;
        const char* key;
        std::int32_t value;
        const char* text;
        const char* scene;
    };
    // A locked level clears the loading text, while easy levels 6 and 7 return without touching
    // it, even with their key at 1. A key that holds 2 counts as locked.
    const Row rows[] = {{"level 2 normal, unlocked", 2, 2, "level2", 1, "Loading Level 2 (Normal) ...", "level2"},
                        {"level 3 hard, unlocked", 3, 3, "level3h", 1, "Loading Level 3 (Hard) ...", "level3h"},
                        {"level 5 insane, unlocked", 5, 4, "level5i", 1, "Loading Level 5 (Insane) ...", "level5i"},
                        {"level 2 normal, locked", 2, 2, "level2", 0, "", "level0"},
                        {"level 2 normal, a value other than 1", 2, 2, "level2", 2, "", "level0"},
                        {"level 6 easy is never loaded", 6, 1, "level6e", 1, "before", "level0"},
                        {"level 7 easy is never loaded", 7, 1, "level7e", 1, "before", "level0"}};
    for (const Row& r : rows) {
        freshInstall();
        store().setInt(r.key, r.value);
        inMenu();
        // A marker text, needed to tell a cleared text from one that was left alone.
        setLoadingText("before");
        ui().SetLevelSelected(r.level);
        ui().SetDifficultySelected(r.difficulty);
        ui().LoadLevelDiff();
        // Read before the next frames run, because the load replaces the scene that owns the text.
        EXPECT_EQ(loadingText(), r.text) << r.name;
        EXPECT_EQ(sceneAfterLoad(), r.scene) << r.name;
    }
}

TEST_F(LevelFlowTest, ADifficultyOutsideOneToFourKeepsThePreviousSuffix) {
    store().setInt("level2", 1);
    inMenu();
    ui().SetLevelSelected(2);
    ui().SetDifficultySelected(0);
    ui().LoadLevelDiff();
    // The empty word leaves its two surrounding spaces, hence the double space. With an empty
    // suffix the key is "level2", the normal level.
    EXPECT_EQ(loadingText(), "Loading Level 2  ...") << "a fresh controller has no suffix and no word";
    EXPECT_EQ(sceneAfterLoad(), "level2");

    load("level0");
    step();
    ui().SetLevelSelected(2);
    // Sets the suffix "e" even though the load is then refused. The 5 further down is out of range
    // and leaves that suffix in place.
    ui().SetDifficultySelected(1);
    ui().LoadLevelDiff();
    EXPECT_EQ(loadingText(), "") << "level 2 easy is locked";
    store().setInt("level2e", 1);
    ui().SetDifficultySelected(5);
    ui().LoadLevelDiff();
    EXPECT_EQ(ui().klic, "e");
    EXPECT_EQ(ui().klicPopis, "(Easy)");
    EXPECT_EQ(loadingText(), "Loading Level 2 (Easy) ...");
    EXPECT_EQ(sceneAfterLoad(), "level2e");
}

TEST_F(LevelFlowTest, ChoosingADifficultyDisarmsTheSavedRunWithoutSaving) {
    saveRun("level3", {1, 2, 3});
    inMenu();
    ui().SetDifficultySelected(3);
    EXPECT_EQ(ui().difficultySelected, 3);
    // The key has to stay with the value 0 instead of being deleted. Only the restore is switched
    // off, so continuing can still find the run.
    EXPECT_TRUE(store().hasKey(controller::keys::resume));
    EXPECT_EQ(store().getInt(controller::keys::resume), 0);
    EXPECT_EQ(store().getString(controller::keys::resumeLevelName), "level3") << "the run itself stays";
}

TEST_F(LevelFlowTest, ContinueFromTheMenuLoadsTheFurthestUnlockedLevel) {
    struct Row {
        const char* name;
        std::vector<const char*> unlocked;
        const char* scene;
        std::int32_t level;
        std::int32_t difficulty;
    };
    // Difficulty is searched first, from insane down to easy, and the highest level within it
    // second. Level 3 insane therefore wins over level 5 hard. With nothing added, the search ends
    // at "level1e", which a fresh installation unlocks.
    const Row rows[] = {{"insane before hard", {"level3i", "level5h"}, "level3i", 3, 4},
                        {"only the first level", {}, "level1e", 1, 1},
                        {"hard before normal", {"level5", "level1h"}, "level1h", 1, 3},
                        {"normal before easy", {"level5e", "level2"}, "level2", 2, 2},
                        {"the highest easy", {"level2e", "level4e", "level3e"}, "level4e", 4, 1},
                        {"levels 6 to 8 take no part", {"level8i", "level6", "level2e"}, "level2e", 2, 1}};
    for (const Row& r : rows) {
        freshInstall();
        for (const char* key : r.unlocked) store().setInt(key, 1);
        inMenu();
        ui().ResumeGame();
        EXPECT_EQ(ui().levelSelected, r.level) << r.name;
        EXPECT_EQ(ui().difficultySelected, r.difficulty) << r.name;
        // With no saved run to restore, the flag must be written as 0. The default of -1 would
        // show a missing key.
        EXPECT_EQ(store().getInt(controller::keys::resume, -1), 0) << r.name;
        EXPECT_EQ(sceneAfterLoad(), r.scene) << r.name;
    }
}

TEST_F(LevelFlowTest, ContinueFromTheMenuPrefersTheSavedRunAndArmsItsRestore) {
    // Level 5 insane would win the search for the furthest level, so arriving in "level4h" shows
    // that the saved run comes first.
    store().setInt("level5i", 1);
    saveRun("level4h", {3, 0.5f, 7});
    // Switched off here, so the 1 found later can only come from ResumeGame.
    store().setInt(controller::keys::resume, 0);
    inMenu();
    ui().ResumeGame();
    EXPECT_EQ(loadingText(), "Loading ...");
    EXPECT_EQ(store().getInt(controller::keys::resume), 1);
    EXPECT_EQ(sceneAfterLoad(), "level4h");
    const platform::Vec3 at = object("aPlayer").position();
    // A frame has run since the restore, so the position is compared with a small tolerance.
    EXPECT_NEAR(at.x, 3.0f, 0.05f) << "the restored run puts the ball at its saved point";
    EXPECT_NEAR(at.z, 7.0f, 0.05f);
}

TEST_F(LevelFlowTest, ContinueInALevelResumesThePausedGameAndKeepsTheSavedRun) {
    saveRun("level2", {1, 0.5f, 1});
    // Plays past the fade-in so that the level is running when it is paused.
    advance(2.1);
    ui().PauseToggle();
    ASSERT_TRUE(ui().paused);
    ui().ResumeGame();
    EXPECT_FALSE(ui().paused);
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    // Continuing inside a level switches the restore off but keeps the run's level name, so the
    // run remains available from the menu.
    EXPECT_EQ(store().getInt(controller::keys::resume, -1), 0);
    EXPECT_EQ(store().getString(controller::keys::resumeLevelName), "level2");
    EXPECT_EQ(sceneAfterLoad(), "level2");
}

TEST_F(LevelFlowTest, ReplayDeletesTheSavedRunBeforeTheLevelLoadsAgain) {
    saveRun("level4h", {3, 0.5f, 7});
    // Puts a full second on the level clock, so the value below 0.1 s at the end can only come
    // from a new load.
    advance(1.0);
    ui().ReplayLevel();
    // Checked before a frame runs: a run still stored when the scene loads could be restored and
    // put the ball at x = 3 instead of 0.
    for (std::string_view key : controller::keys::savedRun) EXPECT_FALSE(store().hasKey(key)) << key;
    EXPECT_EQ(loadingText(), "Loading Level ...");
    EXPECT_EQ(sceneAfterLoad(), "level4h");
    EXPECT_LT(engine().time().timeSinceLevelLoad(), 0.1f) << "the scene was loaded again";
    EXPECT_NEAR(object("aPlayer").position().x, 0.0f, 0.05f) << "the replay starts at the level's start";
}

TEST_F(LevelFlowTest, TheMenuTheNextLevelAndTheLevelListLoadOrShowWhatTheyName) {
    load("level3");
    step();
    ui().LoadLevel0();
    EXPECT_EQ(sceneAfterLoad(), "level0");
    // Set by hand, as a completion would do. "level2e" is not unlocked here, so LoadNextLevel goes
    // by the name alone and does not ask for the key.
    ui().nxtLvltoLoad = "level2e";
    ui().LoadNextLevel();
    EXPECT_EQ(sceneAfterLoad(), "level2e");
    // The list has to be hidden at first, or the check after ShowLevelsMenu would prove nothing.
    ASSERT_FALSE(ui().levelcanvas->activeSelf());
    ui().ShowLevelsMenu();
    EXPECT_TRUE(ui().levelcanvas->activeSelf());
}

} // namespace
} // namespace tests
