// The rules of a finished run and of the menu's choice of level: time, stars, records, unlocks.
#pragma once

#include "controller/LevelIdentity.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace controller {

/// Whole seconds of a run: the nearest integer, a half going to the even one (124.5 -> 124,
/// 125.5 -> 126, 0.5 -> 0); held at the ends of the integer range, 0 for NaN.
std::int32_t roundRunTime(float seconds);
/// The time text: whole minutes, a colon, two-digit seconds ("2:05", "0:59", "10:00").
std::string timeText(std::int32_t seconds);
/// The star rating 1..3 of a run of `seconds` in the scene `sceneName`; 0 (no rating) for every
/// scene but the normal difficulty of levels 1 to 5.
std::int32_t starRating(std::string_view sceneName, std::int32_t seconds);
/// "*", "**" or "***" for a rating of 1, 2 or 3; empty for any other.
std::string_view starText(std::int32_t rating);

/// What completing one level opens.
struct Unlocks {
    /// Unlock keys set to 1, in this order.
    std::vector<std::string_view> keys;
    /// The scene the next-level button loads.
    std::string_view nextLevel;
    /// The caption of what opened; empty when nothing did.
    std::string_view caption;
};
/// The unlocks of a completion in `sceneName`: easy levels 1 to 5 open the next easy level and
/// their normal difficulty, normal opens hard, hard opens insane; anything else opens nothing and
/// sends the next-level button to the menu.
Unlocks unlocksOf(std::string_view sceneName);

/// The completion panel's text: "Total Time: " + time + "\n\n" + stars + "\n" + caption + " UNLOCKED".
std::string completionText(std::int32_t seconds, std::string_view stars, std::string_view caption);

/// The unlock keys that continuing from the menu tries, furthest first: insane, hard, normal, then
/// easy, each from level 5 down; "level1e" is not in it, it is the choice when none holds 1.
extern const std::array<std::string_view, 19> furthestLevelOrder;

} // namespace controller
