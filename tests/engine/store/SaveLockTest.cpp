// One writer per save: the lock file beside it, and how the store tool's verbs meet a held one.
#include "engine/store/SaveLock.h"
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreTool.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <sstream>

namespace engine::store::test {
namespace {

// Compared as a whole, both with what SaveLock reports and with what the tool prints after its
// prefix, so a change of wording there must be made here too.
std::string inUseBy(pid_t pid) {
    return "the save is in use by another orvball (pid " + std::to_string(pid) + ")";
}

// Every call to `tool` works on this fixture's save, because the path is appended to the
// arguments. Tests take the lock on the same path to play the running game.
class SaveLockTest : public ::testing::Test {
protected:
    // The store tool's exit code; its error output goes to `err`.
    int tool(std::vector<std::string> args) {
        args.insert(args.end(), {"--save", path.string()});
        // Emptied before each run, so that a test can compare the complete output of its latest
        // call.
        out.str("");
        err.str("");
        return runStoreTool(args, out, err);
    }
    tests::TempDir folder;
    std::filesystem::path path = folder.path() / "save.db";
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SaveLockTest, ASecondHolderIsRefusedWithTheFirstOnesPidUntilItLetsGo) {
    std::string problem;
    auto first = SaveLock::acquire(path, problem);
    ASSERT_TRUE(first) << problem;
    EXPECT_EQ(readBytes(SaveLock::fileFor(path)), std::to_string(getpid()) + "\n");

    std::string refused;
    // The refusal holds even within one process, so the pid it names is our own.
    EXPECT_FALSE(SaveLock::acquire(path, refused));
    EXPECT_EQ(refused, inUseBy(getpid()));

    // The lock lasts as long as the object that acquire returned; destroying it lets go.
    first.reset();
    std::string again;
    EXPECT_TRUE(SaveLock::acquire(path, again)) << again;
}

TEST_F(SaveLockTest, AKilledHolderLeavesTheSaveFree) {
    // The killed child never runs the lock's destructor, so the lock has to end with the process
    // and not depend on cleanup. The pid that a dead holder wrote must not block the next one.
    const std::string report = runInChildThenKill([&](const ReportThenWait& reportThenWait) {
        std::string problem;
        auto lock = SaveLock::acquire(path, problem);
        reportThenWait(lock ? "" : problem);
    });
    ASSERT_EQ(report, "");
    std::string problem;
    EXPECT_TRUE(SaveLock::acquire(path, problem)) << problem;
}

TEST_F(SaveLockTest, TheToolWritesOnlyAFreeSaveButReadsAHeldOne) {
    ASSERT_EQ(tool({"set", "totalGems", "int", "26"}), 0) << err.str();
    const std::string bytes = readBytes(path);
    std::string problem;
    // This works only if the tool let go of its own lock when the `set` above returned.
    auto game = SaveLock::acquire(path, problem);
    ASSERT_TRUE(game) << problem;

    for (const std::vector<std::string>& change : {std::vector<std::string>{"set", "totalGems", "int", "52"},
                                                   std::vector<std::string>{"delete", "totalGems"}}) {
        SCOPED_TRACE(change.front());
        EXPECT_EQ(tool(change), 1);
        EXPECT_EQ(err.str(), "orvball store: " + inUseBy(getpid()) + "\n");
    }
    // A refused change must leave the file identical, not just the value.
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(tool({"get", "totalGems"}), 0) << err.str();
    EXPECT_EQ(out.str(), "26\n");
    EXPECT_EQ(tool({"dump"}), 0) << err.str();
    EXPECT_EQ(out.str(), "totalGems\tint\t26\n");

    game.reset();
    // The verb refused above now succeeds, which shows that the held lock was the sole obstacle.
    EXPECT_EQ(tool({"set", "totalGems", "int", "52"}), 0) << err.str();
}

// Reading never renames, repairs or creates: a save the tool cannot read is reported and left.
TEST_F(SaveLockTest, ReadingASaveItCannotReadExitsOneAndLeavesItAsItIs) {
    // `bytes` is the complete content of the save and `problem` a part of the expected error line.
    struct Row {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    ASSERT_EQ(tool({"set", "totalGems", "int", "26"}), 0) << err.str();
    {
        std::optional<SqliteError> error;
        auto db = SqliteConnection::open(path, error);
        // One above the format this program writes. The block closes the connection before the
        // rows below read the changed file.
        ASSERT_TRUE(db && !db->exec("PRAGMA user_version = 2"));
    }
    const std::vector<Row> rows = {{"newer format", readBytes(path), "save format 2, newer than format 1"},
                                   {"not a database", std::string(4096, '\x5a'), "it is damaged (file is not a database"}};
    for (const Row& row : rows) {
        for (const char* verb : {"dump", "get"}) {
            SCOPED_TRACE(std::string(row.name) + ", " + verb);
            // Written anew for each verb, so a run that altered the file cannot affect the next
            // one.
            writeBytes(path, row.bytes);
            std::vector<std::string> args{verb};
            if (std::string_view(verb) == "get") args.push_back("totalGems");
            EXPECT_EQ(tool(args), 1);
            EXPECT_EQ(out.str(), "");
            const std::string line = err.str();
            EXPECT_NE(line.find(row.problem), std::string::npos) << line;
            EXPECT_NE(line.find("left as it is"), std::string::npos) << line;
            // One newline means the whole report fits on a single line.
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
            EXPECT_EQ(readBytes(path), row.bytes);
            std::vector<std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                files.push_back(entry.path().filename().string());
            }
            std::sort(files.begin(), files.end());
            // The lock file is left from the `set` at the start, which shows that letting go does
            // not delete it. Any renamed save or SQLite companion would appear as an extra name.
            // The list is sorted because directory order is unspecified.
            EXPECT_EQ(files, (std::vector<std::string>{"save.db", "save.db.lock"}));
        }
    }
}

} // namespace
} // namespace engine::store::test
