// The program records each level play and plays it back to the same run; cut, foreign or missing replays are told apart.
#include "engine/replay/BallPath.h"
#include "engine/replay/FrameCodec.h"
#include "engine/replay/ReplayBook.h"
#include "engine/store/SqliteConnection.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>

namespace tests {
namespace {

class ReplayProgramTest : public ::testing::Test {
protected:
    std::string save() const { return (dir.path() / "save.db").string(); }
    ProgramResult run(std::vector<std::string> args) {
        args.insert(args.end(), {"--save", save(), "--assets", ORVBALL_ASSETS_DIR});
        return runProgram(ORVBALL_PROGRAM, args);
    }
    // The lines of `replays list`.
    std::vector<std::string> listed() {
        const ProgramResult listing = runProgram(ORVBALL_PROGRAM, {"replays", "list", "--save", save()});
        EXPECT_EQ(listing.exitCode, 0) << listing.output;
        std::vector<std::string> lines;
        std::istringstream text(listing.output);
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    // A statement on the replays file, for a test that damages it as a crash or another build would.
    void sql(const char* statement, std::string_view blob = {}) {
        std::optional<engine::store::SqliteError> error;
        auto db = engine::store::SqliteConnection::open(dir.path() / "replays.db", error);
        ASSERT_TRUE(db) << error->message;
        auto query = db->prepare(statement, error);
        ASSERT_TRUE(query) << error->message;
        if (!blob.empty()) query->bindBlob(1, blob);
        EXPECT_FALSE(query->run());
    }
    std::string chunkBytes(int seq) {
        std::optional<engine::store::SqliteError> error;
        auto db = engine::store::SqliteConnection::open(dir.path() / "replays.db", error);
        auto query = db->prepare("SELECT frames FROM chunks WHERE seq = ?", error);
        if (!query) return {};
        query->bind(1, std::int64_t{seq});
        return query->step(error) ? query->columnBlob(0) : std::string{};
    }

    TempDir dir;
};

// The summary without its wall-clock time, which is the only thing a playback may change.
std::string summaryOf(const std::string& output) {
    std::smatch m;
    if (!std::regex_search(output, m, std::regex(R"((scene=\S+ frames=\d+ game_s=\S+) wall_s=\S+ (state=.*))"))) return "";
    return m[1].str() + " " + m[2].str();
}

TEST_F(ReplayProgramTest, AnAutopilotRunIsListedAndPlaysBackToTheSameSummary) {
    const ProgramResult recorded = run({"--headless", "--scene", "level1e", "--autopilot"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::vector<std::string> lines = listed();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(1\tlevel1e\t\d{4}-\d\d-\d\d \d\d:\d\d\tfinished\t\d+\.\d{3})")))
        << lines[0];
    const ProgramResult played = run({"--headless", "--replay", "1"});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    ASSERT_NE(summaryOf(recorded.output), "");
    EXPECT_EQ(summaryOf(played.output), summaryOf(recorded.output));
    EXPECT_EQ(listed().size(), 1u) << "watching records nothing";
}

// Killed as frame 1500 begins: the chunks written by then (every 600 frames) make a replay of
// 1200 frames, which plays to its end, in the middle of the level.
TEST_F(ReplayProgramTest, ARunKilledMidLevelLeavesAReplayUpToItsLastChunk) {
    const ProgramResult killed = run({"--headless", "--scene", "level2e", "--autopilot", "--kill-at-frame", "1500"});
    ASSERT_EQ(killed.signal, SIGKILL) << killed.output;
    const std::vector<std::string> lines = listed();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\tunfinished\t"), std::string::npos) << lines[0];
    const ProgramResult played = run({"--headless", "--replay", "1"});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("scene=level2e frames=1200 game_s=20.000"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find("state=Playing"), std::string::npos) << played.output;
    // The ball's path went with its chunks: a point for each of the 1000 physics steps of 20 s.
    RecordingLog log;
    std::string error;
    auto book = engine::replay::ReplayBook::open(dir.path() / "replays.db", log, error);
    ASSERT_TRUE(book) << error;
    const std::size_t points = engine::replay::decodePath(book->pathOf(1)).size();
    EXPECT_GE(points, 999u);
    EXPECT_LE(points, 1001u);
}

// The last chunk cut at a random byte: the playback runs exactly the whole frames left.
TEST_F(ReplayProgramTest, AReplayCutAtARandomBytePlaysToItsLastWholeFrame) {
    ASSERT_EQ(run({"--headless", "--scene", "level1e", "--autopilot", "--frames", "900"}).exitCode, 0);
    const std::string first = chunkBytes(0);
    const std::string last = chunkBytes(1);
    ASSERT_GT(last.size(), 10u);
    std::mt19937 random(std::random_device{}());
    const std::string cut = last.substr(0, 1 + random() % (last.size() - 1));
    sql("UPDATE chunks SET frames = ?1 WHERE seq = (SELECT MAX(seq) FROM chunks)", cut);
    // The second chunk goes on from the first: read them together, as the playback does.
    std::size_t whole = 0;
    engine::replay::FrameReader reader(first + cut);
    while (reader.next()) ++whole;
    EXPECT_GE(whole, 600u);
    EXPECT_LT(whole, 900u);
    const ProgramResult played = run({"--headless", "--replay", "1"});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("frames=" + std::to_string(whole) + " "), std::string::npos)
        << "cut at " << cut.size() << " of " << last.size() << " bytes: " << played.output;
}

TEST_F(ReplayProgramTest, AReplayOfAnotherBuildOrNoneIsRefusedWithOneLine) {
    ASSERT_EQ(run({"--headless", "--scene", "level1e", "--frames", "30"}).exitCode, 0);
    sql("UPDATE replays SET build = 'another-build'");
    const ProgramResult refused = run({"--headless", "--replay", "1"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("recorded by build another-build"), std::string::npos) << refused.output;
    EXPECT_EQ(refused.output.find("scene="), std::string::npos) << refused.output;
    const ProgramResult missing = run({"--headless", "--replay", "7"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("replay 7: there is no such replay"), std::string::npos) << missing.output;
}

TEST_F(ReplayProgramTest, TheMenuIsNotRecordedAndADeletedReplayIsGone) {
    ASSERT_EQ(run({"--headless", "--scene", "level0", "--frames", "30"}).exitCode, 0);
    EXPECT_TRUE(listed().empty());
    ASSERT_EQ(run({"--headless", "--scene", "level1e", "--frames", "30"}).exitCode, 0);
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(runProgram(ORVBALL_PROGRAM, {"replays", "delete", "1", "--save", save()}).exitCode, 0);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(runProgram(ORVBALL_PROGRAM, {"replays", "delete", "1", "--save", save()}).exitCode, 1);
}

} // namespace
} // namespace tests
