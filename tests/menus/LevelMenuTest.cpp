// The level menu of the build's menu scene fills itself from the store each time it is shown.
#include "menus/LevelsMenuUpdateDesc.h"
#include "platform/Ui.h"
#include "tests/menus/MenuFixture.h"

#include <array>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tests {
namespace {

using Stored = std::vector<std::pair<std::string, std::int32_t>>;

// Checks what the level list and the difficulty panel make of stored unlocks, times and stars. The
// opener writes a test's key and value pairs before it loads the menu and presses through to the
// list, and the readers turn captions, locks and colours into short strings that are compared
// whole. A key is the level's name with e for easy, nothing for normal, h for hard or i for
// insane; alone it is an unlock, and with time after it a record.
class LevelMenu : public MenuFixture {
protected:
    // The menu with `stored` in the store, the level list opened from the main menu.
    void openLevels(const Stored& stored) {
        // Pairs are only added to the store, never cleared from it, and they go in before the load
        // so that the list finds them when it is shown.
        for (const auto& [key, value] : stored) store().setInt(key, value);
        load("level0");
        press({"Play"});
        ASSERT_TRUE(shown(ui().levelcanvas));
    }
    menus::LevelsMenuUpdateDesc& list() { return *ui().levelcanvas->getComponent<menus::LevelsMenuUpdateDesc>(); }
    std::string caption(int level) {
        const std::array<platform::Text*, 8> texts{list().Level1Text.get(), list().Level2Text.get(), list().Level3Text.get(),
                                                   list().Level4Text.get(), list().Level5Text.get(), list().Level6Text.get(),
                                                   list().Level7Text.get(), list().Level8Text.get()};
        // Levels count from 1 and the array from 0, so level must be 1 to 8.
        return texts[static_cast<std::size_t>(level - 1)]->text();
    }
    // The lock pictures' opacities of levels 2 to 8, as "1 0 1 ...".
    std::string locks() {
        std::string out;
        for (platform::Image* lock : {list().Lock2.get(), list().Lock3.get(), list().Lock4.get(), list().Lock5.get(),
                                      list().Lock6.get(), list().Lock7.get(), list().Lock8.get()}) {
            if (!out.empty()) out.push_back(' ');
            // Full and faded pictures are told apart at half opacity. The first digit belongs to
            // level 2, so in "0 1 1 0 1 1 1" the locks of levels 2 and 5 are gone.
            out.push_back(lock->color().a > 0.5f ? '1' : '0');
        }
        return out;
    }
    std::string completedCount() { return object("Completed").getComponent<platform::Text>()->text(); }
    platform::Object& difficultyButton(const char* name) { return *ui().leveldifficultycanvas->findChild(name); }
    std::string colourOf(const char* button) {
        const platform::Color c = difficultyButton(button).getComponent<platform::Image>()->color();
        std::ostringstream out;
        // Three fixed decimals let colours be compared as text without float noise: a red of 0.4f
        // reads 0.400.
        out << std::fixed << std::setprecision(3) << c.r << ' ' << c.g << ' ' << c.b;
        return out.str();
    }
    std::string timeOf(const char* button) { return difficultyButton(button).findChild("Time")->getComponent<platform::Text>()->text(); }
};

TEST_F(LevelMenu, EmptyStoreShowsNoRecordsAndEveryLockButTheFirst) {
    openLevels({});
    // A caption has three lines: the level, its stars or dashes when it has none, and how many of
    // the four difficulties have a record.
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(caption(n), "Level " + std::to_string(n) + "\n- - -\n0/4") << "level " << n;
    EXPECT_EQ(locks(), "1 1 1 1 1 1 1");
    // The total is 20 because only levels 1 to 5 count, with four difficulties each.
    EXPECT_EQ(completedCount(), "Completed: 0/20");
}

TEST_F(LevelMenu, CaptionsLocksAndCountFollowTheStore) {
    struct Row {
        const char* name;
        Stored stored;
        int level;
        std::string caption;
        std::string locks;
        std::string completed;
    };
    // Each row checks one level's caption together with all the locks and the total, so a side
    // effect on another level shows up too. In the third row the times of level 2 on normal, easy
    // and hard give 3/4 and add 3 to the total. In the row for level 6 its one time gives 1/4 in
    // its own caption, yet the total stays at 0.
    const std::vector<Row> rows = {
        {"easy unlocks drop the locks of 2 to 5 only", {{"level2e", 1}, {"level5e", 1}, {"level6e", 1}, {"level8e", 1}}, 2,
         "Level 2\n- - -\n0/4", "0 1 1 0 1 1 1", "Completed: 0/20"},
        {"completed only on hard: no stars, one of four", {{"level4htime", 100}}, 4, "Level 4\n- - -\n1/4", "1 1 1 1 1 1 1",
         "Completed: 1/20"},
        {"normal stars and three difficulties",
         {{"level2time", 125}, {"level2stars", 2}, {"level2etime", 50}, {"level2htime", 30}},
         2, "Level 2\n* *\n3/4", "1 1 1 1 1 1 1", "Completed: 3/20"},
        {"three stars, all four", {{"level1etime", 9}, {"level1time", 9}, {"level1htime", 9}, {"level1itime", 9}, {"level1stars", 3}},
         1, "Level 1\n* * *\n4/4", "1 1 1 1 1 1 1", "Completed: 4/20"},
        {"levels 6 to 8 are not counted", {{"level7etime", 40}, {"level6time", 40}, {"level6stars", 1}}, 6, "Level 6\n*\n1/4",
         "1 1 1 1 1 1 1", "Completed: 0/20"},
        {"an odd unlock value leaves the lock as the scene has it", {{"level3e", 7}}, 3, "Level 3\n- - -\n0/4", "1 1 1 1 1 1 1",
         "Completed: 0/20"},
    };
    for (const Row& r : rows) {
        // Without an emptied store a row would inherit the records of the rows before it.
        freshInstall();
        openLevels(r.stored);
        EXPECT_EQ(caption(r.level), r.caption) << r.name;
        EXPECT_EQ(locks(), r.locks) << r.name;
        EXPECT_EQ(completedCount(), r.completed) << r.name;
    }
}

TEST_F(LevelMenu, DifficultyPanelShowsTimesPlayAndLocksWithTheirColours) {
    // Level 3 gets one case for each button: easy has a time of 59 seconds, normal is unlocked
    // without a time, hard has nothing stored, and insane has 600 seconds, which reads 10:00.
    openLevels({{"level3e", 1}, {"level3etime", 59}, {"level3", 1}, {"level3itime", 600}, {"level3i", 1}});
    press({"Level3"});
    ASSERT_TRUE(shown(ui().leveldifficultycanvas));
    EXPECT_FALSE(shown(ui().levelcanvas)) << "the difficulty panel replaces the level list";
    EXPECT_EQ(ui().levelSelected, 3);
    EXPECT_EQ(timeOf("CompletedEasy"), "0:59");
    EXPECT_EQ(timeOf("CompletedNormal"), "Play");
    EXPECT_EQ(timeOf("CompletedHard"), "");
    EXPECT_EQ(timeOf("CompletedInsane"), "10:00");
    EXPECT_EQ(colourOf("CompletedEasy"), "0.400 0.600 0.400") << "completed: green";
    EXPECT_EQ(colourOf("CompletedNormal"), "0.750 0.550 0.200") << "unlocked: orange";
    EXPECT_EQ(colourOf("CompletedHard"), "0.294 0.294 0.294") << "locked: grey";
    EXPECT_EQ(colourOf("CompletedInsane"), "0.400 0.600 0.400");
    EXPECT_FALSE(difficultyButton("CompletedNormal").findChild("LockNormal")->activeSelf());
    EXPECT_TRUE(difficultyButton("CompletedHard").findChild("LockHard")->activeSelf());
    EXPECT_FALSE(difficultyButton("CompletedInsane").findChild("LockInsane")->activeSelf());
}

// A time the game never writes is no record: the level shows as playable, and the count skips it.
TEST_F(LevelMenu, AStoredTimeTheGameCouldNotHaveWrittenShowsAsNoRecord) {
    // Easy holds a negative time and normal one of 25 hours, while insane keeps a valid 600 as the
    // control. Both refused times fall back to Play because their difficulties are unlocked.
    openLevels({{"level3e", 1}, {"level3etime", -5}, {"level3", 1}, {"level3time", 90000}, {"level3i", 1},
                {"level3itime", 600}});
    press({"Level3"});
    EXPECT_EQ(timeOf("CompletedEasy"), "Play");
    EXPECT_EQ(timeOf("CompletedNormal"), "Play");
    EXPECT_EQ(timeOf("CompletedInsane"), "10:00");
    EXPECT_EQ(store().getInt("level3etime"), -5) << "nothing is rewritten just for being read";
}

TEST_F(LevelMenu, LockedLevelClosesTheDifficultyPanelAtOnce) {
    openLevels({});
    press({"Level4"});
    // Both panels are checked because choosing a level normally swaps the list for the difficulty
    // panel; for a locked level the list has to be back.
    EXPECT_FALSE(shown(ui().leveldifficultycanvas));
    EXPECT_TRUE(shown(ui().levelcanvas));
}

TEST_F(LevelMenu, PressingThroughToAnUnlockedDifficultyLoadsItsLevel) {
    // The opener takes integers only, so this string is stored separately, and before the opener
    // loads the menu.
    store().setString("resumelevelname", "level2");
    openLevels({{"level2e", 1}, {"level2", 1}, {"resume", 1}});
    // The order matters: the difficulty button belongs to the panel that the press on the level
    // opens a frame earlier.
    press({"Level2", "CompletedNormal"});
    // The frames let the scene change happen and the new level start, as it is the level, not the
    // press, that drops the saved name.
    step(2);
    EXPECT_EQ(engine().activeName(), "level2");
    EXPECT_FALSE(store().hasKey("resumelevelname")) << "choosing a difficulty disarmed the saved run, so the level dropped it";
}

} // namespace
} // namespace tests
