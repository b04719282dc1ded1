// Completing a level on the build's scenes: the stop, the run time, records, unlocks, the saved run.
#include "ball/OrvPlayer.h"
#include "controller/LevelIdentity.h"
#include "controller/OrvUI.h"
#include "controller/StoreKeys.h"
#include "engine/store/SqliteStore.h"
#include "platform/World.h"
#include "tests/ball/ContactLevel.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <type_traits>
#include <variant>

namespace tests {
namespace {

using controller::OrvUI;

// Finishes levels and checks the effects of LevelCompleted: the stopped game, the panel's text,
// the stored records, the unlock keys and the deleted saved run. Most tests go through completeIn,
// which gives a run any length without playing it frame by frame. The game is then inspected
// through the controller and the store, and where it matters through a second store on the same
// file. Tests that walk through several rows start each one on a fresh installation, except where
// one run has to build on the last. The final test reaches the same completion by touching the
// finish.
class LevelCompletionTest : public GameFixture {
protected:
    ball::OrvPlayer& player() { return *object("aPlayer").getComponent<ball::OrvPlayer>(); }
    /// Starts `scene` and finishes it once the run has lasted `seconds` (the part played before
    /// this scene load is carried over, as a resumed run's is).
    void completeIn(const std::string& scene, float seconds) {
        load(scene);
        step();
        // Overwrites any time the scene load restored, so the total is `seconds` exactly. With
        // 0.02 s on the level clock, a 400 s run carries over 399.98 s.
        player().resumeTime = seconds - engine().time().timeSinceLevelLoad();
        ui().LevelCompleted();
    }
    /// The level names whose unlock key is present.
    std::set<std::string> unlockKeys() {
        // Collects keys by presence alone, whatever they hold. The callers that care about the
        // value 1 check it separately.
        std::set<std::string> present;
        for (std::int32_t number = controller::firstLevel; number <= controller::lastLevel; ++number) {
            for (std::int32_t difficulty = controller::easy; difficulty <= controller::insane; ++difficulty) {
                const std::string name = controller::levelName({number, difficulty});
                if (store().hasKey(name)) present.insert(name);
            }
        }
        return present;
    }
    std::string completionText() { return ui().levelCompletedText->text(); }
};

TEST_F(LevelCompletionTest, TheGameStopsOnTheCompletionPanel) {
    // Type 2 is chosen so that its own control canvas can be checked for being switched off by the
    // completion.
    store().setInt("controlType", 2);
    load("level1");
    advance(2.5);
    // Switched on by hand, so that finding it off afterwards shows that the completion closes it.
    ui().pausecanvas->setActive(true);
    ui().LevelCompleted();
    OrvUI& c = ui();
    EXPECT_EQ(c.gameState, "leveldone");
    EXPECT_TRUE(c.paused);
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    EXPECT_TRUE(c.levelCompletedCanvas->activeSelf());
    EXPECT_FALSE(c.pausecanvas->activeSelf());
    EXPECT_FALSE(c.control2canvas->activeSelf());
    input().pressBack();
    // Frames still run while the time scale is 0, so Back gets its chance to act in each of them.
    step(5);
    EXPECT_EQ(c.gameState, "leveldone") << "Back is ignored on the completion panel";
    EXPECT_TRUE(c.paused);
    EXPECT_FALSE(c.pausecanvas->activeSelf());
}

// Everything derives from the rounded time: 125.4 s becomes 125, which gives 125000 ms rather than
// 125400, and the text 2:05.
TEST_F(LevelCompletionTest, TheRunTimeIsRoundedTextedRatedAndRecorded) {
    completeIn("level1", 125.4f);
    OrvUI& c = ui();
    EXPECT_EQ(c.actLvlTime, 125);
    EXPECT_EQ(c.actLvlTimeGoogle, 125000);
    EXPECT_EQ(c.actLvlStars, 3);
    EXPECT_EQ(c.actLvlStarsStr, "***");
    EXPECT_EQ(c.score, 0);
    EXPECT_EQ(completionText(), "Total Time: 2:05\n\n***\nLevel 1 - Hard UNLOCKED");
    EXPECT_EQ(store().getInt("level1time"), 125);
    EXPECT_EQ(store().getInt("level1stars"), 3);
    // A score of 0 still has to be written, so the presence of the key is checked and not just its
    // value.
    EXPECT_TRUE(store().hasKey("level1score"));
    EXPECT_EQ(store().getInt("level1score", -1), 0);
}

TEST_F(LevelCompletionTest, AnUnratedLevelWritesZeroStarsAndAnEmptyStarLine) {
    completeIn("level3e", 200.0f);
    EXPECT_EQ(ui().actLvlStars, 0);
    EXPECT_EQ(ui().actLvlStarsStr, "");
    // The star line is empty but keeps its line break, which is why three breaks follow each
    // other.
    EXPECT_EQ(completionText(), "Total Time: 3:20\n\n\nLevel 3 - Normal UNLOCKED");
    EXPECT_TRUE(store().hasKey("level3estars"));
    EXPECT_EQ(store().getInt("level3estars", -1), 0);
    EXPECT_EQ(store().getInt("level3etime"), 200);
}

// These runs share one store on purpose: each row is judged against the records the rows before it
// left, so their order matters.
TEST_F(LevelCompletionTest, RecordsOnlyImprove) {
    struct Run {
        const char* name;
        float seconds;
        std::int32_t bestTime;
        std::int32_t bestStars;
    };
    // level2: 3 stars below 330 s, 2 up to 420 s, 1 above.
    const Run runs[] = {{"first run, 1 star", 500, 500, 1},
                        {"faster, 2 stars", 400, 400, 2},
                        {"slower, 1 star", 450, 400, 2},
                        {"equal time, equal stars", 400, 400, 2},
                        {"faster, equal stars", 331, 331, 2},
                        {"3 stars", 329, 329, 3},
                        {"slower, 2 stars", 340, 329, 3}};
    // The fifth run improves the time from 400 to 331 s but stays at 2 stars, one second short of
    // what 3 stars need. The last run takes 340 s and changes neither the 329 s nor the 3 stars.
    for (const Run& r : runs) {
        completeIn("level2", r.seconds);
        EXPECT_EQ(store().getInt("level2time"), r.bestTime) << r.name;
        EXPECT_EQ(store().getInt("level2stars"), r.bestStars) << r.name;
        EXPECT_EQ(store().getInt("level2score", -1), 0) << r.name;
    }
}

// Values the game never writes, as a hand edit or a broken tool leaves them: for the record rules
// they are no record, so a real run replaces them; a real record next to them is kept.
TEST_F(LevelCompletionTest, AStoredRecordTheGameCouldNotHaveWrittenCountsAsNone) {
    struct Row {
        const char* name;
        const char* key;
        engine::store::StoredValue stored;
        std::int32_t after;  // the key's integer once "level2" is finished in 400 s (2 stars)
    };
    // A record must be an integer and lie in range: a time above 0 and up to a day, stars from 0
    // to 3. Compared as plain numbers, a time of 0 or -650 could not be beaten by a 400 s run, and
    // 7 stars would outrank a real rating. The last two rows hold valid records that are better
    // than the new run and must stay.
    const Row rows[] = {
        {"a time below zero", "level2time", std::int32_t{-650}, 400},
        {"a time of zero", "level2time", std::int32_t{0}, 400},
        {"a time beyond a day", "level2time", std::int32_t{24 * 60 * 60 + 1}, 400},
        {"the lowest integer as a time", "level2time", std::numeric_limits<std::int32_t>::min(), 400},
        {"a time stored as a float", "level2time", 100.0f, 400},
        {"a time stored as text", "level2time", std::string("1:40"), 400},
        {"stars above three", "level2stars", std::int32_t{7}, 2},
        {"stars below zero", "level2stars", std::int32_t{-1}, 2},
        {"stars stored as a float", "level2stars", 3.0f, 2},
        {"a score the game never gives", "level2score", std::int32_t{5}, 0},
        {"a real best time", "level2time", std::int32_t{300}, 300},
        {"a real best rating", "level2stars", std::int32_t{3}, 3},
    };
    for (const Row& row : rows) {
        freshInstall();
        // Picks the setter that matches the type held by the row, so the key gets that type in the
        // store.
        std::visit([&](const auto& value) {
            using Kind = std::decay_t<decltype(value)>;
            // Decided at compile time because the lambda is built once per type, and passing a
            // string to setInt would not compile.
            if constexpr (std::is_same_v<Kind, std::int32_t>) store().setInt(row.key, value);
            else if constexpr (std::is_same_v<Kind, float>) store().setFloat(row.key, value);
            else store().setString(row.key, value);
        }, row.stored);
        // The menu is visited first, so the bad value is met by ordinary reading before a
        // completion gets to replace it.
        load("level0");
        step(2);
        EXPECT_TRUE(store().hasKey(row.key)) << row.name << ": reading a bad value must not delete it";
        completeIn("level2", 400.0f);
        // No row expects -99, so a missing key cannot pass as a result.
        EXPECT_EQ(store().getInt(row.key, -99), row.after) << row.name;
        // The same text is expected in each row: the panel shows the run just finished, 400 s as
        // 6:40 with two stars, and not the stored record.
        EXPECT_EQ(completionText(), "Total Time: 6:40\n\n**\nLevel 2 - Hard UNLOCKED") << row.name;
    }
}

// The saved run's carried-over time is added to the run: one the game never writes counts as none.
TEST_F(LevelCompletionTest, ACarriedOverTimeTheGameCouldNotHaveWrittenCountsAsNone) {
    // Each value fails differently. The huge and infinite ones do not fit a whole number of
    // seconds, and a NaN makes every ordinary range comparison false, so it needs its own row.
    const std::pair<const char*, float> rows[] = {{"below zero", -500.0f},
                                                  {"beyond a day", 1e30f},
                                                  {"not a number", std::numeric_limits<float>::quiet_NaN()},
                                                  {"infinite", std::numeric_limits<float>::infinity()}};
    for (const auto& [name, carried] : rows) {
        freshInstall();
        // These three keys stand for a saved run of the level with its restore switched on; "t" is
        // the time it carries over.
        store().setString("resumelevelname", "level2");
        store().setFloat("t", carried);
        store().setInt("resume", 1);
        load("level2");
        advance(3.0);
        ui().LevelCompleted();
        EXPECT_EQ(ui().actLvlTime, 3) << name << ": only the time played now counts";
        EXPECT_EQ(store().getInt("level2time"), 3) << name;
        // The first 16 characters are exactly the time line, so stars and unlocks play no part
        // here.
        EXPECT_EQ(completionText().substr(0, 16), "Total Time: 0:03") << name;
    }
}

TEST_F(LevelCompletionTest, EachCompletionUnlocksItsRowAndPointsTheNextLevelButton) {
    struct Row {
        const char* completed;
        std::set<std::string> unlocked;  // besides "level1e", which every installation has
        const char* next;
        const char* lastLine;
    };
    // An easy level unlocks the next easy one, the normal version of itself and its own key.
    // Normal unlocks hard, and hard unlocks insane. Insane levels and those from 6 on unlock
    // nothing. Only easy levels 1 to 4 lead on to another level; after level 5 easy the button
    // goes to the menu, although "level6e" is unlocked.
    const Row rows[] = {
        {"level1e", {"level2e", "level1"}, "level2e", "Level 1 - Normal UNLOCKED"},
        {"level2e", {"level2e", "level3e", "level2"}, "level3e", "Level 2 - Normal UNLOCKED"},
        {"level3e", {"level3e", "level4e", "level3"}, "level4e", "Level 3 - Normal UNLOCKED"},
        {"level4e", {"level4e", "level5e", "level4"}, "level5e", "Level 4 - Normal UNLOCKED"},
        {"level5e", {"level5e", "level6e", "level5"}, "level0", "Level 5 - Normal UNLOCKED"},
        {"level1", {"level1h"}, "level0", "Level 1 - Hard UNLOCKED"},
        {"level2", {"level2h"}, "level0", "Level 2 - Hard UNLOCKED"},
        {"level3", {"level3h"}, "level0", "Level 3 - Hard UNLOCKED"},
        {"level4", {"level4h"}, "level0", "Level 4 - Hard UNLOCKED"},
        {"level5", {"level5h"}, "level0", "Level 5 - Hard UNLOCKED"},
        {"level1h", {"level1i"}, "level0", "Level 1 - Insane UNLOCKED"},
        {"level2h", {"level2i"}, "level0", "Level 2 - Insane UNLOCKED"},
        {"level3h", {"level3i"}, "level0", "Level 3 - Insane UNLOCKED"},
        {"level4h", {"level4i"}, "level0", "Level 4 - Insane UNLOCKED"},
        {"level5h", {"level5i"}, "level0", "Level 5 - Insane UNLOCKED"},
        {"level3i", {}, "level0", " UNLOCKED"},
        {"level6e", {}, "level0", " UNLOCKED"},
        {"level6", {}, "level0", " UNLOCKED"},
        {"level8i", {}, "level0", " UNLOCKED"},
    };
    for (const Row& r : rows) {
        freshInstall();
        // The scene is loaded directly, so a level can be finished here even when its own unlock
        // key is missing.
        completeIn(r.completed, 200.0f);
        std::set<std::string> expected = r.unlocked;
        expected.insert("level1e");
        // Comparing whole sets also catches an unlock too many, such as a second difficulty.
        EXPECT_EQ(unlockKeys(), expected) << r.completed;
        // The value must be exactly 1, because choosing a level treats other values as locked.
        for (const std::string& key : expected) EXPECT_EQ(store().getInt(key), 1) << r.completed << ": " << key;
        EXPECT_EQ(ui().nxtLvltoLoad, r.next) << r.completed;
        const std::string text = completionText();
        // Takes what follows the last line break, which is the unlock line whatever the number of
        // stars.
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), r.lastLine) << r.completed;
        // Follows the button to a real load, which shows that the name is a scene that can be
        // loaded and not just the expected text.
        ui().LoadNextLevel();
        step(2);
        EXPECT_EQ(engine().activeName(), r.next) << r.completed;
    }
}

// No frame runs and nothing is saved by the test after the completion, so LevelCompleted itself
// has to write the file before it returns.
TEST_F(LevelCompletionTest, RecordsAndUnlocksAreOnDiskWhenTheCompletionEnds) {
    completeIn("level4e", 200.0f);
    // A second store on the same file sees only what was saved.
    RecordingLog otherLog;
    engine::store::SqliteStore onDisk(savePath(), otherLog);
    EXPECT_EQ(onDisk.getInt("level4etime"), 200);
    EXPECT_EQ(onDisk.getInt("level5e"), 1);
    EXPECT_EQ(onDisk.getInt("level4"), 1);
    EXPECT_FALSE(onDisk.hasKey(controller::keys::resume));
}

TEST_F(LevelCompletionTest, NoSavedRunKeyIsLeftAfterACompletion) {
    load("level2h");
    step();
    player().latestCheckpoint = {1, 0.5f, 2};
    player().zelena = true;
    player().SaveLevelProgress();
    // Without this check the loop below would also pass if no run had been saved in the first
    // place.
    ASSERT_TRUE(store().hasKey(controller::keys::resumeLevelName));
    ui().LevelCompleted();
    for (std::string_view key : controller::keys::savedRun) EXPECT_FALSE(store().hasKey(key)) << key;
}

TEST_F(LevelCompletionTest, AResumedRunCountsTheEarlierPlayOnce) {
    constexpr float dt = 0.1f;
    load("level4h");
    // The first frame is part of the 100 s, which is why the advance after it is shorter by dt.
    step(1, dt);
    advance(100.0 - dt, dt);
    player().SaveLevelProgress();
    relaunch();
    load("level0");
    step();
    ui().ResumeGame();
    step(1, dt);
    ASSERT_EQ(engine().activeName(), "level4h");
    advance(20.0 - dt, dt);
    // The carried 100 s and the 20 s since the resume are saved together here. The end must not
    // add that sum to the whole time since the load: 120 + 50 would give 170 instead of 150. A
    // frame of 0.1 s more or less does not matter, since 149.9 and 150.1 both round to 150.
    player().SaveLevelProgress();  // a checkpoint after the resume
    advance(30.0, dt);
    ui().LevelCompleted();
    EXPECT_EQ(ui().actLvlTime, 150);
    EXPECT_EQ(store().getInt("level4htime"), 150);
}

// Uses the small contact scene instead of a level of the build, so the finish can be touched
// directly.
class FinishContactTest : public ContactLevel {};

// The contact alone has to lead to the full completion, stop and record included. The scene has no
// place among the numbered levels, so the next-level button falls back to the menu.
TEST_F(FinishContactTest, TouchingTheFinishCompletesTheLevel) {
    play();
    touch("Finish");
    EXPECT_EQ(ui().gameState, "leveldone");
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    EXPECT_TRUE(store().hasKey("contactstime"));
    EXPECT_EQ(ui().nxtLvltoLoad, "level0");
}

} // namespace
} // namespace tests
