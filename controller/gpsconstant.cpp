// The games-service identifiers of this game: 20 achievements, 20 leaderboards and one spare.
#include "controller/gpsconstant.h"

#include "controller/gpsconstantIds.h"

#include <array>

namespace controller {

// Turns a level and difficulty into the identifier that the games service knows them by. The
// constants take their values from gpsids, and two tables of pointers to them list the
// achievements and the leaderboards in one shared order. A query goes through achievementOf or
// leaderboardOf to lookUp, which checks the level, works out its place in that order and reads the
// constant there. A level outside the tables gives an empty view, so callers can tell that there
// is nothing to report. Nothing changes after start-up, and the views own no characters: they
// point at the text behind gpsids.
const std::string_view gpsconstant::achievement_level_1_easy = gpsids::achievement_level_1_easy;
const std::string_view gpsconstant::achievement_level_1_normal = gpsids::achievement_level_1_normal;
const std::string_view gpsconstant::achievement_level_1_hard = gpsids::achievement_level_1_hard;
const std::string_view gpsconstant::achievement_level_1_insane = gpsids::achievement_level_1_insane;
const std::string_view gpsconstant::achievement_level_2_easy = gpsids::achievement_level_2_easy;
const std::string_view gpsconstant::achievement_level_2_normal = gpsids::achievement_level_2_normal;
const std::string_view gpsconstant::achievement_level_2_hard = gpsids::achievement_level_2_hard;
const std::string_view gpsconstant::achievement_level_2_insane = gpsids::achievement_level_2_insane;
const std::string_view gpsconstant::achievement_level_3_easy = gpsids::achievement_level_3_easy;
const std::string_view gpsconstant::achievement_level_3_normal = gpsids::achievement_level_3_normal;
const std::string_view gpsconstant::achievement_level_3_hard = gpsids::achievement_level_3_hard;
const std::string_view gpsconstant::achievement_level_3_insane = gpsids::achievement_level_3_insane;
const std::string_view gpsconstant::achievement_level_4_easy = gpsids::achievement_level_4_easy;
const std::string_view gpsconstant::achievement_level_4_normal = gpsids::achievement_level_4_normal;
const std::string_view gpsconstant::achievement_level_4_hard = gpsids::achievement_level_4_hard;
const std::string_view gpsconstant::achievement_level_4_insane = gpsids::achievement_level_4_insane;
const std::string_view gpsconstant::achievement_level_5_easy = gpsids::achievement_level_5_easy;
const std::string_view gpsconstant::achievement_level_5_normal = gpsids::achievement_level_5_normal;
const std::string_view gpsconstant::achievement_level_5_hard = gpsids::achievement_level_5_hard;
const std::string_view gpsconstant::achievement_level_5_insane = gpsids::achievement_level_5_insane;
// Left out of the achievements table on purpose of its order: it belongs to no level and
// difficulty, so an entry for it would shift the places that lookUp computes, and achievementOf
// never returns it.
const std::string_view gpsconstant::achievement_second_gate = gpsids::achievement_second_gate;
const std::string_view gpsconstant::leaderboard_level_1_easy = gpsids::leaderboard_level_1_easy;
const std::string_view gpsconstant::leaderboard_level_1_normal = gpsids::leaderboard_level_1_normal;
const std::string_view gpsconstant::leaderboard_level_1_hard = gpsids::leaderboard_level_1_hard;
const std::string_view gpsconstant::leaderboard_level_1_insane = gpsids::leaderboard_level_1_insane;
const std::string_view gpsconstant::leaderboard_level_2_easy = gpsids::leaderboard_level_2_easy;
const std::string_view gpsconstant::leaderboard_level_2_normal = gpsids::leaderboard_level_2_normal;
const std::string_view gpsconstant::leaderboard_level_2_hard = gpsids::leaderboard_level_2_hard;
const std::string_view gpsconstant::leaderboard_level_2_insane = gpsids::leaderboard_level_2_insane;
const std::string_view gpsconstant::leaderboard_level_3_easy = gpsids::leaderboard_level_3_easy;
const std::string_view gpsconstant::leaderboard_level_3_normal = gpsids::leaderboard_level_3_normal;
const std::string_view gpsconstant::leaderboard_level_3_hard = gpsids::leaderboard_level_3_hard;
const std::string_view gpsconstant::leaderboard_level_3_insane = gpsids::leaderboard_level_3_insane;
const std::string_view gpsconstant::leaderboard_level_4__easy = gpsids::leaderboard_level_4__easy;
const std::string_view gpsconstant::leaderboard_level_4_normal = gpsids::leaderboard_level_4_normal;
const std::string_view gpsconstant::leaderboard_level_4_hard = gpsids::leaderboard_level_4_hard;
const std::string_view gpsconstant::leaderboard_level_4_insane = gpsids::leaderboard_level_4_insane;
const std::string_view gpsconstant::leaderboard_level_5_easy = gpsids::leaderboard_level_5_easy;
const std::string_view gpsconstant::leaderboard_level_5_normal = gpsids::leaderboard_level_5_normal;
const std::string_view gpsconstant::leaderboard_level_5_hard = gpsids::leaderboard_level_5_hard;
const std::string_view gpsconstant::leaderboard_level_5_insane = gpsids::leaderboard_level_5_insane;

namespace {

// The highest level number with entries in the tables. It must agree with their size: 5 levels of
// 4 difficulties make the 20 entries. Raising it without adding four entries per level to both
// tables would let lookUp index past their end.
constexpr std::int32_t reportedLevels = 5;

// By level, then difficulty in the order easy, normal, hard, insane.
const std::array<const std::string_view*, 20> achievements = {
    &gpsconstant::achievement_level_1_easy,
    &gpsconstant::achievement_level_1_normal,
    &gpsconstant::achievement_level_1_hard,
    &gpsconstant::achievement_level_1_insane,
    &gpsconstant::achievement_level_2_easy,
    &gpsconstant::achievement_level_2_normal,
    &gpsconstant::achievement_level_2_hard,
    &gpsconstant::achievement_level_2_insane,
    &gpsconstant::achievement_level_3_easy,
    &gpsconstant::achievement_level_3_normal,
    &gpsconstant::achievement_level_3_hard,
    &gpsconstant::achievement_level_3_insane,
    &gpsconstant::achievement_level_4_easy,
    &gpsconstant::achievement_level_4_normal,
    &gpsconstant::achievement_level_4_hard,
    &gpsconstant::achievement_level_4_insane,
    &gpsconstant::achievement_level_5_easy,
    &gpsconstant::achievement_level_5_normal,
    &gpsconstant::achievement_level_5_hard,
    &gpsconstant::achievement_level_5_insane};
// Must keep the same order as achievements, because lookUp uses one index formula for both.
// Swapping two entries would still compile and would send times to the wrong board. The entries
// are pointers to the constants, so the identifier text is stated once, in gpsids.
const std::array<const std::string_view*, 20> leaderboards = {
    &gpsconstant::leaderboard_level_1_easy,
    &gpsconstant::leaderboard_level_1_normal,
    &gpsconstant::leaderboard_level_1_hard,
    &gpsconstant::leaderboard_level_1_insane,
    &gpsconstant::leaderboard_level_2_easy,
    &gpsconstant::leaderboard_level_2_normal,
    &gpsconstant::leaderboard_level_2_hard,
    &gpsconstant::leaderboard_level_2_insane,
    &gpsconstant::leaderboard_level_3_easy,
    &gpsconstant::leaderboard_level_3_normal,
    &gpsconstant::leaderboard_level_3_hard,
    &gpsconstant::leaderboard_level_3_insane,
    &gpsconstant::leaderboard_level_4__easy,
    &gpsconstant::leaderboard_level_4_normal,
    &gpsconstant::leaderboard_level_4_hard,
    &gpsconstant::leaderboard_level_4_insane,
    &gpsconstant::leaderboard_level_5_easy,
    &gpsconstant::leaderboard_level_5_normal,
    &gpsconstant::leaderboard_level_5_hard,
    &gpsconstant::leaderboard_level_5_insane};

// Shared by both queries, so the range check and the index rule cannot drift apart between
// achievements and leaderboards.
std::string_view lookUp(const std::array<const std::string_view*, 20>& table, LevelId level) {
    // Both parts are checked before the index is computed, since the array access below does no
    // checking of its own. Level numbers 6 to 8 are used elsewhere in the game but have no
    // entries, so they end here with an empty view.
    if (level.number < firstLevel || level.number > reportedLevels || !isDifficulty(level.difficulty)) return {};
    // Difficulties run from easy = 1 to insane = 4, so insane also serves as the number of entries
    // per level. Level 3 on hard gives (3 - 1) * 4 + 3 - 1 = 10, the entry for level_3_hard; level
    // 5 on insane gives 16 + 4 - 1 = 19, the last one.
    const auto index = static_cast<std::size_t>((level.number - firstLevel) * insane + level.difficulty - easy);
    return *table[index];
}

} // namespace

// Empty for a level without an achievement, so test the result before passing it to the service.
std::string_view gpsconstant::achievementOf(LevelId level) { return lookUp(achievements, level); }

// Uses the same index as achievementOf: level 4 on easy is entry 12 in both tables.
std::string_view gpsconstant::leaderboardOf(LevelId level) { return lookUp(leaderboards, level); }

} // namespace controller
