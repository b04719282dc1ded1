// Opening a save: two programs creating it at once, a file held by another writer, a full disk,
// a save of a newer build, and what a later build may add beside our table.
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStore.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

namespace engine::store::test {
namespace {

void writeSaveWith(const std::filesystem::path& path, std::int32_t gems) {
    tests::RecordingLog log;
    SqliteStore store(path, log);
    store.setInt("totalGems", gems);
    ASSERT_TRUE(store.save()) << log.errors.back();
}

bool anySetAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
    }
    return false;
}

class SaveOpeningTest : public ::testing::Test {
protected:
    tests::TempDir folder;
    std::filesystem::path path = folder.path() / "save.db";
    tests::RecordingLog log;
};

// The gate stands where the store has found the file blank and is about to create the save:
// there a second store creates it and saves a value, as `orvball store set` would.
TEST_F(SaveOpeningTest, AStoreThatFindsTheSaveCreatedUnderItReadsItAndStaysOnline) {
    tests::RecordingLog otherLog;
    bool gateRan = false;
    SqliteStore first(path, log, [&] {
        gateRan = true;
        SqliteStore second(path, otherLog);
        second.setInt("totalGems", 26);
        EXPECT_TRUE(second.save()) << otherLog.errors.back();
    });
    ASSERT_TRUE(gateRan) << "the file was not found blank";
    ASSERT_TRUE(first.connected()) << first.problem();
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_EQ(first.getInt("totalGems"), 26) << "what the other program saved must be read, not lost";
    first.setInt("level1e", 1);
    EXPECT_TRUE(first.save());

    tests::RecordingLog reopenLog;
    SqliteStore reopened(path, reopenLog);
    EXPECT_EQ(reopened.getInt("totalGems"), 26);
    EXPECT_EQ(reopened.getInt("level1e"), 1);
    EXPECT_FALSE(anySetAside(folder.path()));
}

// Another writer that holds the file past one busy timeout is waited out, not taken for a file
// that cannot be used.
TEST_F(SaveOpeningTest, AWriterHoldingTheFileForAMomentIsWaitedOut) {
    writeSaveWith(path, 5);
    std::optional<SqliteError> error;
    auto holder = SqliteConnection::open(path, error);
    ASSERT_TRUE(holder) << error->message;
    ASSERT_FALSE(holder->exec("BEGIN IMMEDIATE"));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        holder->exec("COMMIT");
    });
    SqliteStore store(path, log);
    release.join();
    EXPECT_TRUE(store.connected()) << store.problem();
    EXPECT_EQ(store.getInt("totalGems"), 5);
}

// A file size limit makes the disk refuse writes as a full one would. In a child, so that the
// limit cannot touch this process's own files.
TEST_F(SaveOpeningTest, AFullDiskIsFoundAtOpeningBeforeAnythingIsPlayed) {
    writeSaveWith(path, 7);
    const std::string bytes = readBytes(path);
    const std::string report = runInChildThenKill([&](const ReportThenWait& reportThenWait) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
        tests::RecordingLog childLog;
        SqliteStore store(path, childLog);
        if (store.connected()) reportThenWait("the store opened on a disk that takes no writes");
        if (store.problem().find(path.string()) == std::string::npos) {
            reportThenWait("the problem does not name the file: " + store.problem());
        }
        reportThenWait(childLog.errors.empty() ? "" : "opening logged: " + childLog.errors.front());
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(readBytes(path), bytes);
}

// SQLite opens a file it may not write for reading only, without a word: only a write shows it.
// Root writes whatever the mode bits say, so a child running as root becomes "nobody" first.
TEST_F(SaveOpeningTest, AReadOnlySaveIsFoundAtOpeningBeforeAnythingIsPlayed) {
    writeSaveWith(path, 7);
    const std::string bytes = readBytes(path);
    const std::string report = runInChildThenKill([&](const ReportThenWait& reportThenWait) {
        constexpr uid_t nobody = 65534;
        if (geteuid() == 0 && (chown(folder.path().c_str(), nobody, nobody) != 0 || chown(path.c_str(), nobody, nobody) != 0 ||
                               setgid(nobody) != 0 || setuid(nobody) != 0)) {
            reportThenWait("cannot become nobody");
        }
        if (chmod(path.c_str(), 0444) != 0) reportThenWait("cannot make the save read-only");
        tests::RecordingLog childLog;
        SqliteStore store(path, childLog);
        if (store.connected()) reportThenWait("the store opened a save it cannot write");
        reportThenWait(store.problem().find("readonly") == std::string::npos ? "problem: " + store.problem() : "");
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(SaveOpeningTest, ASaveOfANewerFormatIsRefusedAndLeftByteForByte) {
    writeSaveWith(path, 40);
    execOn(path, "PRAGMA user_version = 2");
    const std::string bytes = readBytes(path);
    {
        SqliteStore store(path, log);
        EXPECT_FALSE(store.connected());
        EXPECT_NE(store.problem().find("save format 2"), std::string::npos) << store.problem();
        EXPECT_NE(store.problem().find("format 1"), std::string::npos) << store.problem();
        EXPECT_TRUE(store.values().empty());
        store.setInt("totalGems", 0);
        EXPECT_FALSE(store.save());
    }
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_FALSE(anySetAside(folder.path()));
    EXPECT_FALSE(std::filesystem::exists(companion(path, "-wal")));
}

struct ExtraRow {
    const char* name;
    const char* sql;
    const char* stillThere;  // a query that counts what the later build added; 1 when it is kept
};

const ExtraRow extraRows[] = {
    {"table", "CREATE TABLE trophies (name TEXT); INSERT INTO trophies VALUES ('gold');",
     "SELECT count(*) FROM trophies"},
    {"column", "ALTER TABLE entries ADD COLUMN written_at TEXT DEFAULT 'now';",
     "SELECT count(*) FROM pragma_table_info('entries') WHERE name = 'written_at'"},
    {"index", "CREATE INDEX entries_by_kind ON entries (kind);",
     "SELECT count(*) FROM sqlite_master WHERE name = 'entries_by_kind'"},
};

TEST_F(SaveOpeningTest, WhatALaterBuildAddsBesideOurTableIsLeftAlone) {
    for (const ExtraRow& row : extraRows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(path);
        writeSaveWith(path, 40);
        execOn(path, row.sql);
        {
            tests::RecordingLog rowLog;
            SqliteStore store(path, rowLog);
            ASSERT_TRUE(store.connected()) << row.name << ": " << store.problem();
            EXPECT_TRUE(rowLog.errors.empty()) << row.name << ": " << rowLog.errors.front();
            EXPECT_EQ(store.getInt("totalGems"), 40) << row.name;
            store.setInt("totalGems", 41);
            EXPECT_TRUE(store.save()) << row.name;
        }
        EXPECT_FALSE(anySetAside(folder.path())) << row.name;
        std::optional<SqliteError> error;
        auto db = SqliteConnection::open(path, error);
        ASSERT_TRUE(db);
        auto count = db->prepare(row.stillThere, error);
        ASSERT_TRUE(count && count->step(error)) << row.name;
        EXPECT_EQ(count->columnInt(0), 1) << row.name << ": what the later build added is gone";
        tests::RecordingLog reopenLog;
        EXPECT_EQ(SqliteStore(path, reopenLog).getInt("totalGems"), 41) << row.name;
    }
}

} // namespace
} // namespace engine::store::test
