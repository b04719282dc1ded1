// The rules of a finished run and of the menu's choice of level: time, stars, records, unlocks.
#include "controller/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace controller {

namespace {

// A rated level: 3 stars below `threeBelow`, 2 up to `twoUpTo`, 1 above.
struct StarLimits {
    std::string_view scene;
    std::int32_t threeBelow;
    std::int32_t twoUpTo;
};

// Levels 4 and 5 have no 2-star band above 430 s: a run slower than that is past the 2-star
// limit, so it takes the lowest rating the level gives, 1 star, as a run over 630 s does. Every
// finished run of a rated level is then rated, and no rating band overlaps another.
constexpr std::array<StarLimits, 5> starLimits = {{{"level1", 240, 320},
                                                   {"level2", 330, 420},
                                                   {"level3", 270, 330},
                                                   {"level4", 300, 430},
                                                   {"level5", 300, 430}}};

struct UnlockRow {
    std::string_view completed;
    std::array<std::string_view, 3> keys;
    std::string_view nextLevel;
    std::string_view caption;
};

constexpr std::array<UnlockRow, 15> unlockTable = {{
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
}};

constexpr std::array<std::string_view, 3> stars = {"*", "**", "***"};

} // namespace

const std::array<std::string_view, 19> furthestLevelOrder = {
    "level5i", "level4i", "level3i", "level2i", "level1i", "level5h", "level4h", "level3h", "level2h", "level1h",
    "level5",  "level4",  "level3",  "level2",  "level1",  "level5e", "level4e", "level3e", "level2e"};

std::int32_t roundRunTime(float seconds) {
    const double value = static_cast<double>(seconds);
    const double down = std::floor(value);
    const double fraction = value - down;
    double rounded = fraction < 0.5 ? down : down + 1.0;
    if (fraction == 0.5 && std::fmod(down, 2.0) == 0.0) rounded = down;
    // Held at the ends of the range rather than cast out of it, which is undefined.
    if (std::isnan(rounded)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(rounded, lowest, highest));
}

std::string timeText(std::int32_t seconds) {
    const std::int32_t rest = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::int32_t starRating(std::string_view sceneName, std::int32_t seconds) {
    const auto row = std::find_if(starLimits.begin(), starLimits.end(),
                                  [&](const StarLimits& l) { return l.scene == sceneName; });
    if (row == starLimits.end()) return 0;
    if (seconds < row->threeBelow) return 3;
    return seconds <= row->twoUpTo ? 2 : 1;
}

std::string_view starText(std::int32_t rating) {
    if (rating < 1 || rating > static_cast<std::int32_t>(stars.size())) return {};
    return stars[static_cast<std::size_t>(rating - 1)];
}

Unlocks unlocksOf(std::string_view sceneName) {
    const auto row = std::find_if(unlockTable.begin(), unlockTable.end(),
                                  [&](const UnlockRow& r) { return r.completed == sceneName; });
    if (row == unlockTable.end()) return {{}, menuSceneName, {}};
    Unlocks unlocks{{}, row->nextLevel, row->caption};
    for (std::string_view key : row->keys) {
        if (!key.empty()) unlocks.keys.push_back(key);
    }
    return unlocks;
}

std::string completionText(std::int32_t seconds, std::string_view starLine, std::string_view caption) {
    return "Total Time: " + timeText(seconds) + "\n\n" + std::string(starLine) + "\n" + std::string(caption) + " UNLOCKED";
}

} // namespace controller
