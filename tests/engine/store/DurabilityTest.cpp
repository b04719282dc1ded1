// What survives a process killed outright: saved values do, unsaved ones do not; a refused write
// keeps its changes pending.
#include "engine/store/SqliteStore.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace engine::store::test {
namespace {

// `log` is shared by the stores a test opens in this process, so a check that it is empty covers
// all of them. Stores in a child use a log of their own, whose text comes back through the report.
class DurabilityTest : public ::testing::Test {
protected:
    std::filesystem::path savePath() const { return folder.path() / "save.db"; }
    tests::TempDir folder;
    tests::RecordingLog log;
};

// Covers a string, a float, an int and a deletion. "older" must already be saved by the caller,
// otherwise its absence later would prove nothing.
void writeRun(platform::Store& store) {
    store.setString("resumelevelname", "level3h");
    store.setFloat("checkpointx", -12.75f);
    store.setInt("zelena", 1);
    store.deleteKey("older");
}

TEST_F(DurabilityTest, SavedValuesSurviveSigkill) {
    {
        SqliteStore store(savePath(), log);
        store.setInt("older", 1);
    }
    // The kill skips the child's destructors, so the write that normally comes with closing the
    // store cannot help. What is found afterwards got there through save().
    const std::string report = runInChildThenKill([&](const ReportThenWait& reportThenWait) {
        tests::RecordingLog childLog;
        SqliteStore store(savePath(), childLog);
        writeRun(store);
        // back() relies on a failed save having logged at least one line.
        reportThenWait(store.save() ? std::string() : "save failed: " + childLog.errors.back());
    });
    ASSERT_EQ(report, "");

    SqliteStore reopened(savePath(), log);
    EXPECT_EQ(reopened.getString("resumelevelname"), "level3h");
    EXPECT_EQ(reopened.getFloat("checkpointx"), -12.75f);
    EXPECT_EQ(reopened.getInt("zelena"), 1);
    EXPECT_FALSE(reopened.hasKey("older"));
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(DurabilityTest, UnsavedValuesDieWithAKilledProcess) {
    {
        SqliteStore store(savePath(), log);
        store.setInt("older", 1);
    }
    const std::string report = runInChildThenKill([&](const ReportThenWait& reportThenWait) {
        tests::RecordingLog childLog;
        SqliteStore store(savePath(), childLog);
        writeRun(store);
        // Seeing the key inside the child proves the write was made, so its absence after the kill
        // means it was lost and not that it never happened.
        reportThenWait(store.hasKey("resumelevelname") ? std::string() : "the write was not seen");
    });
    ASSERT_EQ(report, "");

    SqliteStore reopened(savePath(), log);
    EXPECT_FALSE(reopened.hasKey("resumelevelname"));
    EXPECT_FALSE(reopened.hasKey("checkpointx"));
    EXPECT_FALSE(reopened.hasKey("zelena"));
    // The deletion was pending as well, so the old value must still be there.
    EXPECT_EQ(reopened.getInt("older"), 1);
}

// A file size limit makes the disk refuse the write as a full disk would. Runs in a child so the
// limit cannot touch this process's own files.
std::string refusedSaveKeepsChanges(const std::filesystem::path& path) {
    // An empty result means success; otherwise the text names the step that failed, and the caller
    // compares it with "".
    tests::RecordingLog log;
    SqliteStore store(path, log);
    // Saved before the limit is set, so that the refused save meets a file that already exists.
    store.setInt("baseline", 1);
    if (!store.save()) {
        return "the baseline save failed";
    }
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    // SIGXFSZ kills the process by default. Ignored, it lets the write fail with an error the
    // store can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so it can be raised again below without special rights. The
    // 1,048,576-byte string is sixteen times these 65,536 bytes and cannot fit.
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);

    // "first" sorts before "second": written one by one, it would reach the file alone.
    store.setInt("first", 2);
    store.setString("second", std::string(1 << 20, 'x'));
    if (store.save()) {
        return "the save succeeded past the file size limit";
    }
    if (log.errors.size() != 1 || log.errors[0].find(path.string()) == std::string::npos) {
        return "expected one error line naming the file, got " + std::to_string(log.errors.size());
    }
    if (store.getInt("first") != 2 || !store.hasKey("second")) {
        return "the refused changes are no longer readable";
    }
    tests::RecordingLog otherLog;
    // A second store sees what is in the file, not the changes the first one still holds in
    // memory.
    if (SqliteStore(path, otherLog).hasKey("first")) {
        return "part of the refused transaction reached the file";
    }
    // Nothing is set again before the next save, so it succeeds in full only if the store kept the
    // refused changes itself.
    limit.rlim_cur = unlimited;
    setrlimit(RLIMIT_FSIZE, &limit);
    return store.save() ? std::string() : "the save after the disk recovered failed";
}

TEST_F(DurabilityTest, ARefusedSaveReportsFalseAndKeepsItsChangesForTheNextSave) {
    ASSERT_EQ(runInChildThenKill([&](const ReportThenWait& reportThenWait) {
                  reportThenWait(refusedSaveKeepsChanges(savePath()));
              }),
              "");

    SqliteStore reopened(savePath(), log);
    EXPECT_EQ(reopened.getInt("baseline"), 1);
    EXPECT_EQ(reopened.getInt("first"), 2);
    EXPECT_EQ(reopened.getString("second").size(), std::size_t{1} << 20);
}

} // namespace
} // namespace engine::store::test
