// Level names, key suffixes and display words, both ways.
#include "controller/LevelIdentity.h"
#include "controller/StoreKeys.h"

#include <gtest/gtest.h>

#include <set>

namespace tests {
namespace {

using controller::LevelId;

// Checks both directions between a level's number and difficulty and the text made from them:
// scene names, store keys, display words and the in-game caption. Names are built from a LevelId
// and parsed back into one, and near misses must parse to nothing. The last test covers the list
// of store keys that make up a saved run.
TEST(LevelIdentity, DifficultiesHaveTheirSuffixAndWord) {
    struct Row {
        std::int32_t difficulty;
        const char* suffix;
        const char* word;
        const char* name;
    };
    // Difficulty 2 has an empty suffix, so its scene is the bare "level3", while 1, 3 and 4 each
    // append a single letter.
    const Row rows[] = {{1, "e", "(Easy)", "level3e"},
                        {2, "", "(Normal)", "level3"},
                        {3, "h", "(Hard)", "level3h"},
                        {4, "i", "(Insane)", "level3i"}};
    for (const Row& r : rows) {
        EXPECT_EQ(controller::difficultySuffix(r.difficulty), r.suffix) << "difficulty " << r.difficulty;
        EXPECT_EQ(controller::difficultyWord(r.difficulty), r.word) << "difficulty " << r.difficulty;
        EXPECT_EQ(controller::levelName({3, r.difficulty}), r.name) << "difficulty " << r.difficulty;
    }
}

// A record key is the level name followed directly by the record's own suffix. For easy that gives
// "level2etime"; for normal the two parts meet with nothing between them, as in "level2time".
TEST(LevelIdentity, NormalHasTheEmptySuffixInItsKeys) {
    EXPECT_EQ(controller::levelKey({2, controller::normal}), "level2");
    EXPECT_EQ(controller::levelKey({2, controller::normal}, controller::keys::timeRecord), "level2time");
    EXPECT_EQ(controller::levelKey({2, controller::easy}), "level2e");
    EXPECT_EQ(controller::levelKey({2, controller::easy}, controller::keys::timeRecord), "level2etime");
    EXPECT_EQ(controller::levelKey({8, controller::insane}, controller::keys::starsRecord), "level8istars");
}

TEST(LevelIdentity, EveryOfThe32NamesReadsBackAsItsLevel) {
    std::set<std::string> names;
    for (std::int32_t n = controller::firstLevel; n <= controller::lastLevel; ++n) {
        for (std::int32_t d = controller::easy; d <= controller::insane; ++d) {
            const std::string name = controller::levelName({n, d});
            names.insert(name);
            EXPECT_EQ(controller::parseLevelName(name), (LevelId{n, d})) << name;
        }
    }
    // A set drops duplicates, so 32 entries for 8 levels in 4 difficulties means that no two
    // levels share a name.
    EXPECT_EQ(names.size(), 32u);
}

TEST(LevelIdentity, OtherNamesAreNoLevel) {
    // The near misses are numbers outside 1 to 8, an unknown letter, two suffix letters, a missing
    // number and a capital L. "level10" must not be taken for level 1 with a rest.
    for (const char* name : {"level0", "level9", "level1x", "level1ee", "level", "Level1e", "", "level10", "menu"}) {
        EXPECT_FALSE(controller::parseLevelName(name)) << '"' << name << '"';
    }
}

TEST(LevelIdentity, TheCaptionNamesLevelAndDifficultyInLowerCase) {
    EXPECT_EQ(controller::ingameCaption("level3h"), "Level 3 - difficulty (hard)");
    EXPECT_EQ(controller::ingameCaption("level3"), "Level 3 - difficulty (normal)");
    EXPECT_EQ(controller::ingameCaption("level1e"), "Level 1 - difficulty (easy)");
    EXPECT_EQ(controller::ingameCaption("level8i"), "Level 8 - difficulty (insane)");
    EXPECT_EQ(controller::ingameCaption("level0"), "");
}

TEST(StoreKeys, TheSavedRunDeletionCoversEveryColourAndTheRunKeys) {
    std::set<std::string_view> run(controller::keys::savedRun.begin(), controller::keys::savedRun.end());
    EXPECT_EQ(run.size(), 14u);
    for (std::string_view colour : controller::keys::colourFlags) EXPECT_TRUE(run.count(colour)) << colour;
    for (std::string_view key : {controller::keys::resumeLevelName, controller::keys::runTime, controller::keys::checkpointX,
                                 controller::keys::checkpointY, controller::keys::checkpointZ, controller::keys::resume}) {
        EXPECT_TRUE(run.count(key)) << key;
    }
    // The set above loses the order, so the position of "resume" at the end is checked on the list
    // itself.
    EXPECT_EQ(controller::keys::savedRun.back(), "resume");
}

} // namespace
} // namespace tests
