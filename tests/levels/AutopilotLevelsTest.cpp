// The autopilot finishes every level of the build, as the real program run by a player would; the
// keyboard player finishes the first levels with few deaths, as a new player on the desktop should.
#include "engine/store/SqliteStore.h"
#include "tests/levels/LevelNames.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <iostream>
#include <regex>

namespace tests {
namespace {

class AutopilotLevelsTest : public ::testing::TestWithParam<std::string> {};

struct Summary {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::string state;
    int deaths = -1;
    int gems = -1;
};

// The run's summary line, whose tally every run carries.
Summary summaryOf(const std::string& output) {
    std::smatch m;
    Summary summary;
    if (std::regex_search(output, m, std::regex(R"(game_s=([0-9.]+) wall_s=([0-9.]+) state=(\S+) deaths=([0-9]+) gems=([0-9]+))"))) {
        summary = {std::stod(m[1].str()), std::stod(m[2].str()), m[3].str(), std::stoi(m[4].str()), std::stoi(m[5].str())};
    }
    return summary;
}

// The summary line without its wall-clock time.
std::string runOf(const std::string& output) {
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(R"((scene=\S+ frames=\d+ game_s=\S+) wall_s=\S+ (state=.*))"))) return "";
    return m[1].str() + " " + m[2].str();
}

std::string tail(const std::string& output) { return output.substr(output.size() > 3000 ? output.size() - 3000 : 0); }

TEST_P(AutopilotLevelsTest, FinishesTheLevel) {
    const std::string& level = GetParam();
    TempDir dir;
    const std::string save = (dir.path() / "save.db").string();
    const ProgramResult run =
        runProgram(ORVBALL_PROGRAM, {"--headless", "--scene", level, "--autopilot", "--save", save, "--assets", ORVBALL_ASSETS_DIR});
    ASSERT_EQ(run.signal, 0) << run.output;
    const Summary summary = summaryOf(run.output);
    ASSERT_GE(summary.deaths, 0) << "no summary with its tally: " << tail(run.output);
    EXPECT_EQ(summary.state, "leveldone") << tail(run.output);
    EXPECT_EQ(run.exitCode, 0);
    const double gameSeconds = summary.gameSeconds;
    std::cout << level << ": " << gameSeconds << " s of game time, " << summary.deaths << " deaths, " << summary.gems
              << " gems, realtime factor " << (summary.wallSeconds > 0 ? gameSeconds / summary.wallSeconds : 0.0) << "\n";

    // The run was recorded, and its replay plays the same run: the same frames, time, state,
    // deaths and gems.
    const ProgramResult played =
        runProgram(ORVBALL_PROGRAM, {"--headless", "--replay", "1", "--save", save, "--assets", ORVBALL_ASSETS_DIR});
    EXPECT_EQ(played.exitCode, 0) << tail(played.output);
    EXPECT_EQ(runOf(played.output), runOf(run.output)) << level;

    // Normal levels 1 to 5 are rated; the autopilot plays them at least as a two-star player.
    if (level.size() == 6 && level[5] >= '1' && level[5] <= '5') {
        RecordingLog log;
        engine::store::SqliteStore store(save, log);
        EXPECT_GE(store.getInt(level + "stars"), 2) << level << " took " << gameSeconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotLevelsTest, ::testing::ValuesIn(allLevelNames()),
                         [](const auto& info) { return info.param; });

class KeysPlayerLevelsTest : public ::testing::TestWithParam<std::string> {};

// Four keys, a decision every 100 ms on a sight 250 ms old: a person at a keyboard, who may fall
// off now and then but not over and over.
TEST_P(KeysPlayerLevelsTest, FinishesTheLevelWithAtMostTwoDeaths) {
    const std::string& level = GetParam();
    TempDir dir;
    const std::string save = (dir.path() / "save.db").string();
    const ProgramResult run = runProgram(ORVBALL_PROGRAM, {"--headless", "--scene", level, "--autopilot", "keys", "--save",
                                                           save, "--assets", ORVBALL_ASSETS_DIR});
    ASSERT_EQ(run.signal, 0) << run.output;
    const Summary summary = summaryOf(run.output);
    ASSERT_GE(summary.deaths, 0) << "no summary with its tally: " << tail(run.output);
    EXPECT_EQ(summary.state, "leveldone") << tail(run.output);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LE(summary.deaths, 2) << level;
    EXPECT_GE(summary.gems, 10) << level << ": the way leads past the gems";
    std::cout << level << " on keys: " << summary.gameSeconds << " s of game time, " << summary.deaths << " deaths, "
              << summary.gems << " gems\n";
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, KeysPlayerLevelsTest, ::testing::Values("level1e", "level1", "level2e"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tests
