// The rules of a finished run: rounding, the time text, the star table and the unlock table.
#include "controller/LevelRules.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

namespace tests {
namespace {

using namespace controller;

// Checks the arithmetic and tables applied to a finished run. Seconds are rounded first; the whole
// seconds then give the time text and the star rating, the completed scene's name selects what is
// unlocked, and completionText joins time, stars and caption into one text. The functions are
// called directly with rows of plain values, so no engine or scene is needed.
TEST(LevelRulesTest, RunTimesRoundToTheNearestSecondAndHalvesToTheEvenOne) {
    // Halves go to the even neighbour: 125.5 gives 126, but 124.5 gives 124, where rounding halves
    // up would give 125. A half is exact in a float at these sizes, so the rows test the tie rule
    // and not a representation error.
    const std::pair<float, std::int32_t> rows[] = {{125.5f, 126}, {124.5f, 124}, {0.5f, 0},    {1.5f, 2},
                                                   {2.5f, 2},     {0.49f, 0},    {0.51f, 1},   {0.0f, 0},
                                                   {149.99f, 150}, {239.4f, 239}, {240.6f, 241}, {3599.5f, 3600}};
    for (const auto& [seconds, rounded] : rows) EXPECT_EQ(roundRunTime(seconds), rounded) << seconds << " s";
}

TEST(LevelRulesTest, RunTimesBeyondTheIntegerRangeHoldAtItsEnds) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    // Converting a float outside the integer's range is undefined in C++, so such values have to
    // be held at the ends of the range. NaN compares false with every number and would slip past a
    // range test, so it has its own result, 0.
    const std::pair<float, std::int32_t> rows[] = {{1e30f, most},
                                                   {std::numeric_limits<float>::infinity(), most},
                                                   {-1e30f, least},
                                                   {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [seconds, held] : rows) EXPECT_EQ(roundRunTime(seconds), held) << seconds << " s";
}

TEST(LevelRulesTest, TheTimeTextShowsMinutesAndTwoDigitSeconds) {
    // Minutes are neither padded nor carried into hours: 7325 seconds are 122 full minutes (7320
    // seconds) and 5 seconds, giving "122:05".
    const std::pair<std::int32_t, const char*> rows[] = {{125, "2:05"}, {59, "0:59"},   {600, "10:00"},
                                                         {0, "0:00"},   {60, "1:00"},   {3599, "59:59"},
                                                         {3600, "60:00"}, {7325, "122:05"}};
    for (const auto& [seconds, text] : rows) EXPECT_EQ(timeText(seconds), text) << seconds << " s";
}

TEST(LevelRulesTest, StarsFollowTheTableOfEachNormalLevelAndNothingElseIsRated) {
    struct Row {
        const char* scene;
        std::int32_t seconds;
        std::int32_t stars;
    };
    // The rows sit on both sides of each limit, so confusing "less than" with "at most" fails one
    // of them. For level1, 239 seconds still earn 3 stars, 240 to 320 earn 2, and 321 earns 1. A
    // slow run of a rated level keeps 1 star, while 0 means that the scene has no rating, as with
    // the easy, hard and insane names and level6.
    const Row rows[] = {
        {"level1", 239, 3}, {"level1", 240, 2}, {"level1", 320, 2}, {"level1", 321, 1}, {"level1", 0, 3},
        {"level2", 329, 3}, {"level2", 330, 2}, {"level2", 420, 2}, {"level2", 421, 1},
        {"level3", 269, 3}, {"level3", 270, 2}, {"level3", 330, 2}, {"level3", 331, 1},
        {"level4", 299, 3}, {"level4", 300, 2}, {"level4", 430, 2}, {"level4", 630, 1}, {"level4", 631, 1},
        {"level5", 299, 3}, {"level5", 300, 2}, {"level5", 430, 2}, {"level5", 630, 1}, {"level5", 631, 1},
        // The chosen rating between the 2-star limit and the 1-star limit of levels 4 and 5.
        {"level4", 431, 1}, {"level5", 431, 1}, {"level4", 500, 1}, {"level5", 629, 1},
        {"level3e", 100, 0}, {"level1h", 100, 0}, {"level2i", 100, 0}, {"level6", 100, 0},
        {"level8", 10, 0}, {"level0", 10, 0}, {"contacts", 10, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(starRating(r.scene, r.seconds), r.stars) << r.scene << " in " << r.seconds << " s";
    }
}

TEST(LevelRulesTest, StarTextsHaveOneAsteriskPerStarAndNoneWithoutARating) {
    EXPECT_EQ(starText(0), "");
    EXPECT_EQ(starText(1), "*");
    EXPECT_EQ(starText(2), "**");
    EXPECT_EQ(starText(3), "***");
    // A count outside 1 to 3 gives an empty text, so a bad number neither adds asterisks nor
    // fails.
    EXPECT_EQ(starText(4), "");
    EXPECT_EQ(starText(-1), "");
}

TEST(LevelRulesTest, EachCompletionUnlocksItsRowOfTheTable) {
    struct Row {
        const char* completed;
        std::vector<std::string_view> keys;
        const char* next;
        const char* caption;
    };
    // Completing an easy level 1 to 5 yields three keys: its own, the next easy level and its own
    // normal version. Normal then yields hard, hard yields insane, and insane yields nothing. The
    // next level is "level0" wherever the run does not lead straight on; that includes level5e,
    // although it does unlock level6e. Levels 6 to 8 and scenes that are no levels unlock nothing.
    const Row rows[] = {
        {"level1e", {"level1e", "level2e", "level1"}, "level2e", "Level 1 - Normal"},
        {"level2e", {"level2e", "level3e", "level2"}, "level3e", "Level 2 - Normal"},
        {"level3e", {"level3e", "level4e", "level3"}, "level4e", "Level 3 - Normal"},
        {"level4e", {"level4e", "level5e", "level4"}, "level5e", "Level 4 - Normal"},
        {"level5e", {"level5e", "level6e", "level5"}, "level0", "Level 5 - Normal"},
        {"level1", {"level1h"}, "level0", "Level 1 - Hard"},
        {"level2", {"level2h"}, "level0", "Level 2 - Hard"},
        {"level3", {"level3h"}, "level0", "Level 3 - Hard"},
        {"level4", {"level4h"}, "level0", "Level 4 - Hard"},
        {"level5", {"level5h"}, "level0", "Level 5 - Hard"},
        {"level1h", {"level1i"}, "level0", "Level 1 - Insane"},
        {"level2h", {"level2i"}, "level0", "Level 2 - Insane"},
        {"level3h", {"level3i"}, "level0", "Level 3 - Insane"},
        {"level4h", {"level4i"}, "level0", "Level 4 - Insane"},
        {"level5h", {"level5i"}, "level0", "Level 5 - Insane"},
        {"level1i", {}, "level0", ""},
        {"level5i", {}, "level0", ""},
        {"level6e", {}, "level0", ""},
        {"level6", {}, "level0", ""},
        {"level7h", {}, "level0", ""},
        {"level8i", {}, "level0", ""},
        {"contacts", {}, "level0", ""},
    };
    for (const Row& r : rows) {
        const Unlocks unlocks = unlocksOf(r.completed);
        // The order of the keys counts in this comparison, not just which keys are present.
        EXPECT_EQ(unlocks.keys, r.keys) << r.completed;
        EXPECT_EQ(unlocks.nextLevel, r.next) << r.completed;
        EXPECT_EQ(unlocks.caption, r.caption) << r.completed;
    }
}

TEST(LevelRulesTest, AnEmptyPartOfTheCompletionTextAddsNothingButItsLineStays) {
    EXPECT_EQ(completionText(125, "**", "Level 1 - Hard"), "Total Time: 2:05\n\n**\nLevel 1 - Hard UNLOCKED");
    // The line breaks and the word UNLOCKED do not depend on the parts. With stars and caption
    // both empty the text still has four lines, the last one starting with the space that would
    // follow the caption.
    EXPECT_EQ(completionText(59, "", ""), "Total Time: 0:59\n\n\n UNLOCKED");
}

} // namespace
} // namespace tests
