// Level identity: level number and difficulty to level name, key suffix and display word, and back.
#include "controller/LevelIdentity.h"

#include <array>
#include <cassert>

namespace controller {

namespace {

// Converts between a level's number and difficulty and the texts that stand for them. One table
// holds the suffix and both display words of each difficulty; the lookups go through
// difficultyOf(), while parseLevelName() searches the table backwards from suffix to number. Names
// built by levelName() therefore parse back to the same level. The returned views point at string
// literals and stay valid for the whole run.
struct Difficulty {
    std::string_view suffix;
    std::string_view word;
    std::string_view captionWord;
};

// Position is meaning: difficulty n sits at index n - 1, so the order must match the constants
// easy to insane.
constexpr std::array<Difficulty, 4> difficulties = {{
    {"e", "(Easy)", "easy"},
    {"", "(Normal)", "normal"},
    {"h", "(Hard)", "hard"},
    {"i", "(Insane)", "insane"},
}};

const Difficulty& difficultyOf(std::int32_t difficulty) {
    assert(isDifficulty(difficulty) && "a difficulty must be 1 (easy) to 4 (insane)");
    // With asserts compiled out, an out-of-range difficulty reads as easy instead of indexing past
    // the table.
    return difficulties[static_cast<std::size_t>(isDifficulty(difficulty) ? difficulty - 1 : 0)];
}

constexpr std::string_view levelPrefix = "level";

} // namespace

bool isDifficulty(std::int32_t difficulty) { return difficulty >= easy && difficulty <= insane; }

std::string_view difficultySuffix(std::int32_t difficulty) { return difficultyOf(difficulty).suffix; }

std::string_view difficultyWord(std::int32_t difficulty) { return difficultyOf(difficulty).word; }

std::string_view difficultyCaptionWord(std::int32_t difficulty) { return difficultyOf(difficulty).captionWord; }

std::string levelName(LevelId level) {
    assert(level.number >= firstLevel && level.number <= lastLevel && "a level number must be 1 to 8");
    return std::string(levelPrefix) + std::to_string(level.number) + std::string(difficultySuffix(level.difficulty));
}

std::string levelKey(LevelId level, std::string_view record) { return levelName(level) + std::string(record); }

std::optional<LevelId> parseLevelName(std::string_view name) {
    if (!name.starts_with(levelPrefix) || name.size() < levelPrefix.size() + 1) return std::nullopt;
    const char digit = name[levelPrefix.size()];
    // Rejects "level0", the menu scene, as well as "level9".
    if (digit < '0' + firstLevel || digit > '0' + lastLevel) return std::nullopt;
    const std::string_view suffix = name.substr(levelPrefix.size() + 1);
    for (std::size_t i = 0; i < difficulties.size(); ++i) {
        // The whole rest must match: "level3h" leaves "h", index 2, difficulty 3; "level3" leaves
        // an empty suffix, normal; "level12" leaves "2" and matches nothing.
        if (difficulties[i].suffix == suffix) return LevelId{digit - '0', static_cast<std::int32_t>(i) + 1};
    }
    return std::nullopt;
}

std::string ingameCaption(std::string_view sceneName) {
    const std::optional<LevelId> level = parseLevelName(sceneName);
    if (!level) return {};
    return "Level " + std::to_string(level->number) + " - difficulty (" +
           std::string(difficultyCaptionWord(level->difficulty)) + ")";
}

} // namespace controller
