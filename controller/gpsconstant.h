// The games-service identifiers of this game: 20 achievements, 20 leaderboards and one spare.
#pragma once

#include "controller/LevelIdentity.h"

#include <string_view>

namespace controller {

/// The identifiers the games service issued for this build. Their values come from the build
/// configuration (see controller/CMakeLists.txt); a build without it uses each constant's own name.
/// One achievement and one leaderboard per level and difficulty of levels 1 to 5; the
/// leaderboard of level 4 on easy is spelt with two underscores, as the service has it.
struct gpsconstant {
    static const std::string_view achievement_level_1_easy;
    static const std::string_view achievement_level_1_normal;
    static const std::string_view achievement_level_1_hard;
    static const std::string_view achievement_level_1_insane;
    static const std::string_view achievement_level_2_easy;
    static const std::string_view achievement_level_2_normal;
    static const std::string_view achievement_level_2_hard;
    static const std::string_view achievement_level_2_insane;
    static const std::string_view achievement_level_3_easy;
    static const std::string_view achievement_level_3_normal;
    static const std::string_view achievement_level_3_hard;
    static const std::string_view achievement_level_3_insane;
    static const std::string_view achievement_level_4_easy;
    static const std::string_view achievement_level_4_normal;
    static const std::string_view achievement_level_4_hard;
    static const std::string_view achievement_level_4_insane;
    static const std::string_view achievement_level_5_easy;
    static const std::string_view achievement_level_5_normal;
    static const std::string_view achievement_level_5_hard;
    static const std::string_view achievement_level_5_insane;
    /// Issued with the others; nothing reports it.
    static const std::string_view achievement_second_gate;
    static const std::string_view leaderboard_level_1_easy;
    static const std::string_view leaderboard_level_1_normal;
    static const std::string_view leaderboard_level_1_hard;
    static const std::string_view leaderboard_level_1_insane;
    static const std::string_view leaderboard_level_2_easy;
    static const std::string_view leaderboard_level_2_normal;
    static const std::string_view leaderboard_level_2_hard;
    static const std::string_view leaderboard_level_2_insane;
    static const std::string_view leaderboard_level_3_easy;
    static const std::string_view leaderboard_level_3_normal;
    static const std::string_view leaderboard_level_3_hard;
    static const std::string_view leaderboard_level_3_insane;
    static const std::string_view leaderboard_level_4__easy;
    static const std::string_view leaderboard_level_4_normal;
    static const std::string_view leaderboard_level_4_hard;
    static const std::string_view leaderboard_level_4_insane;
    static const std::string_view leaderboard_level_5_easy;
    static const std::string_view leaderboard_level_5_normal;
    static const std::string_view leaderboard_level_5_hard;
    static const std::string_view leaderboard_level_5_insane;

    /// The achievement of a level 1..5 at a difficulty 1..4; empty for any other level.
    static std::string_view achievementOf(LevelId level);
    /// The leaderboard of a level 1..5 at a difficulty 1..4; empty for any other level.
    static std::string_view leaderboardOf(LevelId level);
};

} // namespace controller
