// Level identity: level number and difficulty to level name, key suffix and display word, and back.
#pragma once

#include "platform/World.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace controller {

/// The menu scene: build index 0.
inline constexpr std::string_view menuSceneName = "level0";
/// Whether the running scene is the menu scene.
inline bool inMenuScene(platform::World& world) { return world.scenes().activeName() == menuSceneName; }
/// The practice course that "How to play" opens: played like a level, but it keeps no record,
/// unlocks nothing, counts no gem and leaves the saved run alone.
inline constexpr std::string_view practiceSceneName = "howtoplay";
inline bool inPracticeCourse(platform::World& world) { return world.scenes().activeName() == practiceSceneName; }
inline constexpr std::int32_t firstLevel = 1;
inline constexpr std::int32_t lastLevel = 8;
/// Difficulties are numbered in this order.
inline constexpr std::int32_t easy = 1;
inline constexpr std::int32_t normal = 2;
inline constexpr std::int32_t hard = 3;
inline constexpr std::int32_t insane = 4;

/// A level at one difficulty: number 1..8, difficulty 1..4.
struct LevelId {
    std::int32_t number = firstLevel;
    std::int32_t difficulty = easy;
    bool operator==(const LevelId&) const = default;
};

/// Whether `difficulty` is 1..4.
bool isDifficulty(std::int32_t difficulty);
/// Key suffix of a difficulty 1..4: "e", "" (normal), "h", "i".
std::string_view difficultySuffix(std::int32_t difficulty);
/// Display word of a difficulty 1..4: "(Easy)", "(Normal)", "(Hard)", "(Insane)".
std::string_view difficultyWord(std::int32_t difficulty);
/// Lower-case name of a difficulty 1..4, as the in-game caption writes it: "easy" ... "insane".
std::string_view difficultyCaptionWord(std::int32_t difficulty);
/// The level name, which is also its scene name and the stem of its store keys: "level3h".
std::string levelName(LevelId level);
/// A per-level store key: the level name followed by a record word ("level3htime"); an empty
/// record gives the unlock key.
std::string levelKey(LevelId level, std::string_view record = {});
/// The level a name stands for; nothing for the menu scene and any name that is not one of the
/// 32 level names.
std::optional<LevelId> parseLevelName(std::string_view name);
/// The caption shown during play: "Level 3 - difficulty (hard)" for "level3h", empty for any
/// scene that is not a level.
std::string ingameCaption(std::string_view sceneName);

} // namespace controller
