// Two programs on one save: the second game and the store tool's writes are refused while a game plays.
#include "engine/store/SaveLock.h"
#include "tests/reliability/ProgramFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace tests {
namespace {

namespace fs = std::filesystem;

// Whether the lock file names `pid` before `patience` runs out.
bool holds(const fs::path& save, pid_t pid, std::chrono::seconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    // The whole file is compared, so for pid 4321 only "4321\n" counts; a missing lock file reads
    // as "" and the loop goes on polling.
    const std::string expected = std::to_string(pid) + "\n";
    while (std::chrono::steady_clock::now() < until) {
        if (readBytes(engine::store::SaveLock::fileFor(save)) == expected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(SaveInUseTest, ASecondGameAndTheToolsWritesAreRefusedWhileAGamePlays) {
    TempDir dir;
    const fs::path save = dir.path() / "save.db";
    const std::vector<std::string> play{"--headless", "--scene", "level1e", "--frames", "5", "--save", save.string()};
    // The frame count is far beyond what the test needs, so the first game keeps playing until the
    // signal below ends it.
    RunningProgram first(ORVBALL_PROGRAM, {"--headless", "--scene", "level1e", "--frames", "100000000", "--save",
                                           save.string()});
    // Everything after this depends on the first game holding the lock, so the test stops here if
    // it never does.
    ASSERT_TRUE(holds(save, first.pid(), std::chrono::seconds(30))) << "the first game never took the save";
    // The lock is taken before the scene starts; the game plays once its first save is written.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // `get` exits with 0 once level1e is in the store. Running out of time does not fail the test
    // here; the read further down expects the value and reports its absence.
    while (runGame({"store", "get", "level1e", "--save", save.string()}).exitCode != 0 &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string inUse = "the save is in use by another orvball (pid " + std::to_string(first.pid()) + ")";

    // With only 5 frames to play, a second game that was wrongly let in would still end by itself
    // instead of hanging the test.
    const ProgramResult second = runGame(play);
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_EQ(problemLines(second.output), std::vector<std::string>{"error: " + inUse}) << second.output;
    for (const std::vector<std::string>& change : {std::vector<std::string>{"set", "totalGems", "int", "52"},
                                                   std::vector<std::string>{"delete", "level1e"}}) {
        std::vector<std::string> args{"store"};
        args.insert(args.end(), change.begin(), change.end());
        args.insert(args.end(), {"--save", save.string()});
        const ProgramResult tool = runGame(args);
        EXPECT_EQ(tool.exitCode, 1) << change.front() << ": " << tool.output;
        // The tool's whole output must be this one line, while for the second game only its
        // problem lines are compared.
        EXPECT_EQ(tool.output, "orvball store: " + inUse + "\n") << change.front();
    }
    // This read comes after the refused delete, so level1e must still be there with its value.
    const ProgramResult read = runGame({"store", "get", "level1e", "--save", save.string()});
    EXPECT_EQ(read.exitCode, 0) << read.output;
    EXPECT_EQ(read.output, "1\n") << "a playing game's save can still be read";

    // SIGKILL cannot be caught, so the game gets no chance to release the lock itself. wait() also
    // reaps the process, so its pid is gone before the next game looks at the save.
    first.signal(SIGKILL);
    EXPECT_EQ(first.wait().signal, SIGKILL);
    const ProgramResult after = runGame(play);
    EXPECT_EQ(after.exitCode, 0) << "a killed game must leave the save free\n" << after.output;
}

} // namespace
} // namespace tests
