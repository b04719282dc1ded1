// Reporting completions to the games service, its achievements screen and the sign-out button.
#include "ball/OrvPlayer.h"
#include "controller/DisableSignoutButton.h"
#include "controller/OrvUI.h"
#include "controller/StoreKeys.h"
#include "controller/gpsconstant.h"
#include "platform/World.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using controller::gpsconstant;

// Plays levels to completion on the test fixture and then reads back what the games service holds.
// A request to the service only queues its answer, so signIn and records both call
// deliverCompleted before they use the result. completeIn sets up a run of a chosen length and
// ends it. The later tests follow the same service from the menu, through the achievements screen
// and a button that depends on the signed-in state.
class AchievementsTest : public GameFixture {
protected:
    // The callback writes to a local through a reference, so the answer has to be delivered before
    // this method returns. ASSERT_TRUE ends only this helper when it fails, not the test that
    // called it.
    void signIn() {
        bool done = false;
        games().signIn([&](bool success) { done = success; });
        games().deliverCompleted();
        ASSERT_TRUE(done);
    }
    void completeIn(const std::string& scene, float seconds) {
        load(scene);
        step();
        // The run's length is the carried-over time plus the time since the scene loaded, so the
        // frame already played is subtracted. If 0.02 s have passed, a 150 s run carries over
        // 149.98 s.
        object("aPlayer").getComponent<ball::OrvPlayer>()->resumeTime =
            seconds - engine().time().timeSinceLevelLoad();
        ui().LevelCompleted();
        step();  // the reports complete at the start of the next frame
    }
    platform::GamesRecords records() {
        platform::GamesRecords read;
        games().loadRecords([&](const platform::GamesRecords& r) { read = r; });
        games().deliverCompleted();
        return read;
    }
};

TEST_F(AchievementsTest, ASignedInCompletionReportsTheAchievementAndTheTimeInMilliseconds) {
    signIn();
    completeIn("level2h", 150.0f);
    const platform::GamesRecords r = records();
    // Asserted rather than expected because the at() below throws when the key is missing.
    ASSERT_EQ(r.best.count("leaderboard_level_2_hard"), 1u);
    EXPECT_EQ(r.best.at("leaderboard_level_2_hard").score, 150000);
    EXPECT_EQ(r.unlocked.count("achievement_level_2_hard"), 1u);
    // The sizes show that one completion reports a single achievement and a single time, with no
    // entry for another difficulty or level.
    EXPECT_EQ(r.unlocked.size(), 1u);
    EXPECT_EQ(r.best.size(), 1u);
}

// The limit is exclusive and applies to whole seconds: 120.4 s rounds to 120 and stays off the
// leaderboard, while 121 s gets on. The achievement does not depend on the time.
TEST_F(AchievementsTest, RunsOfTwoMinutesOrLessReachNoLeaderboard) {
    const std::pair<float, bool> rows[] = {{120.0f, false}, {119.0f, false}, {120.4f, false}, {121.0f, true}};
    for (const auto& [seconds, reported] : rows) {
        // Each row needs an empty record, or an achievement unlocked by an earlier row would
        // satisfy the check for a later one. A fresh installation is signed out, hence the sign-in
        // that follows.
        freshInstall();
        signIn();
        completeIn("level2h", seconds);
        const platform::GamesRecords r = records();
        EXPECT_EQ(r.best.count("leaderboard_level_2_hard"), reported ? 1u : 0u) << seconds << " s";
        EXPECT_EQ(r.unlocked.count("achievement_level_2_hard"), 1u) << seconds << " s: the achievement still unlocks";
    }
}

// The identifier has two underscores before "easy". It must match the service's spelling exactly,
// so tidying it would send the time to another key.
TEST_F(AchievementsTest, EasyLevelFourUsesItsOwnSpellingOfTheLeaderboard) {
    signIn();
    completeIn("level4e", 200.0f);
    EXPECT_EQ(ui().leaderboard, "leaderboard_level_4__easy");
    EXPECT_EQ(ui().achievement, "achievement_level_4_easy");
    EXPECT_EQ(records().best.count("leaderboard_level_4__easy"), 1u);
}

// Twenty entries are five levels times four difficulties. The runs are signed in and last 200 s,
// above the two-minute limit, so neither condition can be the reason that nothing arrives.
TEST_F(AchievementsTest, TheMapsHoldTwentyLevelsAndLevelsSixToEightReportNothing) {
    signIn();
    for (const char* scene : {"level6", "level6e", "level8i"}) {
        completeIn(scene, 200.0f);
        EXPECT_EQ(ui().android_achievments.size(), 20u) << scene;
        EXPECT_EQ(ui().android_leaderboards.size(), 20u) << scene;
        EXPECT_EQ(ui().achievement, "") << scene;
        EXPECT_EQ(ui().leaderboard, "") << scene;
    }
    // Keys are scene names, in which normal difficulty has no suffix: "level1" maps to the normal
    // achievement, "level3h" to the hard one.
    EXPECT_EQ(ui().android_achievments.at("level3h"), gpsconstant::achievement_level_3_hard);
    EXPECT_EQ(ui().android_leaderboards.at("level3h"), gpsconstant::leaderboard_level_3_hard);
    EXPECT_EQ(ui().android_leaderboards.at("level4e"), gpsconstant::leaderboard_level_4__easy);
    EXPECT_EQ(ui().android_achievments.at("level1"), gpsconstant::achievement_level_1_normal);
    EXPECT_EQ(ui().android_achievments.count("level6e"), 0u);
    const platform::GamesRecords r = records();
    EXPECT_TRUE(r.unlocked.empty());
    EXPECT_TRUE(r.best.empty());
}

TEST_F(AchievementsTest, NothingIsReportedOrQueuedWhileSignedOut) {
    completeIn("level2h", 150.0f);
    EXPECT_EQ(ui().achievement, "achievement_level_2_hard") << "the identifiers are still looked up";
    // Frames run both before and after the sign-in, so a report that had been kept for later would
    // have had time to go out.
    step(3);
    signIn();
    step(3);
    const platform::GamesRecords r = records();
    EXPECT_TRUE(r.unlocked.empty());
    EXPECT_TRUE(r.best.empty());
}

TEST_F(AchievementsTest, TheScreenListsEveryAchievementAndEachBestTime) {
    signIn();
    completeIn("level2h", 150.0f);
    load("level0");
    step();
    ui().ShowAchievments();
    EXPECT_EQ(log.count("show achiov"), 1);
    step(3);
    platform::Object& screen = object("AchievementsScreen");
    // Rows count from 1 in steps of four difficulties per level. Level 2 hard is the third row of
    // the second group, 4 + 3 = 7, and level 5 insane is 16 + 4 = 20.
    auto row = [&](int n) { return screen.findChild("Row" + std::to_string(n))->getComponent<platform::Text>()->text(); };
    // rfind with position 0 tests for a prefix. What follows "unlocked " is left open, and the
    // best time is searched for separately.
    EXPECT_EQ(row(7).rfind("Level 2 - hard: unlocked ", 0), 0u) << row(7);
    EXPECT_NE(row(7).find("best time 2:30"), std::string::npos) << row(7);
    EXPECT_EQ(row(1), "Level 1 - easy: locked, best time -");
    EXPECT_EQ(row(20), "Level 5 - insane: locked, best time -");
    input().pressBack();
    step(2);
    EXPECT_EQ(engine().find("AchievementsScreen"), nullptr) << "Back closes the screen";
}

TEST_F(AchievementsTest, ShowingTheAchievementsSignsInFirstWhenNeeded) {
    struct Row {
        const char* name;
        bool refuse;
        bool viaSecondName;
        std::int32_t google;
        bool shown;
    };
    // Both spellings of the operation have to behave alike, which is what the second row covers. A
    // refused sign-in stores 0 and opens no screen.
    const Row rows[] = {{"sign-in accepted", false, false, 1, true},
                        {"the second name", false, true, 1, true},
                        {"sign-in refused", true, false, 0, false}};
    for (const Row& r : rows) {
        freshInstall();
        games().setOptions({r.refuse});
        load("level0");
        step();
        ASSERT_FALSE(games().signedIn()) << r.name;
        if (r.viaSecondName) {
            ui().ShowAchievents();
        } else {
            ui().ShowAchievments();
        }
        // The sign-in answer arrives in a later frame and the screen opens after it, so the checks
        // wait a few frames.
        step(3);
        // The default of -1 keeps a missing key apart from a stored 0.
        EXPECT_EQ(store().getInt(controller::keys::google, -1), r.google) << r.name;
        EXPECT_EQ(games().signedIn(), !r.refuse) << r.name;
        EXPECT_EQ(engine().find("AchievementsScreen") != nullptr, r.shown) << r.name;
    }
}

TEST_F(AchievementsTest, TheSignOutButtonShowsOnlyWhileSignedIn) {
    load("level0");
    step();
    platform::Object* button = engine().createObject("SignOut");
    // The component is added while the button is inactive, so the activation that follows is the
    // first time it runs on an active object.
    button->setActive(false);
    button->addComponent<controller::DisableSignoutButton>();
    button->setActive(true);
    step();
    EXPECT_FALSE(button->activeSelf()) << "signed out";
    signIn();
    // The button switched itself off while signed out. It is switched on again by hand, and the
    // check is that it now stays on.
    button->setActive(true);
    step();
    EXPECT_TRUE(button->activeSelf()) << "signed in";
}

} // namespace
} // namespace tests
