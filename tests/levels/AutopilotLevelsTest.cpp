// The autopilot finishes every level of the build, as the real program run by a player would.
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

TEST_P(AutopilotLevelsTest, FinishesTheLevel) {
    const std::string& level = GetParam();
    TempDir dir;
    const std::string save = (dir.path() / "save.db").string();
    const ProgramResult run =
        runProgram(ORVBALL_PROGRAM, {"--headless", "--scene", level, "--autopilot", "--save", save, "--assets", ORVBALL_ASSETS_DIR});
    ASSERT_EQ(run.signal, 0) << run.output;
    std::smatch summary;
    ASSERT_TRUE(std::regex_search(run.output, summary, std::regex(R"(game_s=([0-9.]+) wall_s=([0-9.]+) state=(\S+))")))
        << run.output;
    EXPECT_EQ(summary[3].str(), "leveldone") << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
    EXPECT_EQ(run.exitCode, 0);
    const double gameSeconds = std::stod(summary[1].str());
    const double wallSeconds = std::stod(summary[2].str());
    std::cout << level << ": " << gameSeconds << " s of game time, realtime factor "
              << (wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0) << "\n";

    // Normal levels 1 to 5 are rated; the autopilot plays them at least as a two-star player.
    if (level.size() == 6 && level[5] >= '1' && level[5] <= '5') {
        RecordingLog log;
        engine::store::SqliteStore store(save, log);
        EXPECT_GE(store.getInt(level + "stars"), 2) << level << " took " << gameSeconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotLevelsTest, ::testing::ValuesIn(allLevelNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace tests
