// The replays file: written a chunk at a time, set aside when damaged, kept to its size, one build's own.
#include "engine/replay/ReplayBook.h"
#include "engine/replay/ReplayToWatch.h"
#include "tests/engine/replay/KeptReplay.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/store/SqliteConnection.h"

namespace tests {
namespace {

using engine::replay::ReplayBook;
using engine::replay::ReplayInfo;

// Checks how a replays file grows, which rows it drops when full and whose runs it plays back. The
// tests open a book on a real file in a temporary folder, fill it mostly through add(), and then
// ask the book what is left. Where add() cannot describe a row, the test calls begin() and then
// append(), in that order because append() needs the id that begin() returns. Books live in the
// test bodies, so they are gone before the fixture's log and folder.
class ReplayBookTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir.path() / "replays.db"; }
    // A file put at this path beforehand is what the book meets. EXPECT is used because gtest's
    // fatal assertions need a function returning void, so after a failure the caller still gets
    // the null pointer.
    std::unique_ptr<ReplayBook> open() {
        std::string error;
        auto book = ReplayBook::open(file(), log, error);
        EXPECT_TRUE(book) << error;
        return book;
    }
    std::int64_t add(ReplayBook& book, const std::string& scene, std::int64_t at, std::optional<double> seconds,
                     const std::string& build = engine::replay::buildId()) {
        return keepReplay(book, scene, at, seconds, build);
    }

    TempDir dir;
    RecordingLog log;
};

TEST_F(ReplayBookTest, ChunksAddUpAndTheRowFollowsTheLastOne) {
    auto book = open();
    const std::int64_t id = add(*book, "level2", 100, std::nullopt);
    ReplayInfo info = *book->find(id);
    // This is the total so far, not the size of the new chunk: the helper stored 1, and the 2
    // expected below would be 3 if append() added the counts up.
    info.frames = 2;
    info.finished = true;
    info.gameSeconds = 61.5;
    info.endState = "leveldone";
    ASSERT_TRUE(book->append(info, "\x82"));
    EXPECT_EQ(book->framesOf(id), "\x81\x82");
    const ReplayInfo stored = *book->find(id);
    EXPECT_TRUE(stored.finished);
    EXPECT_EQ(stored.frames, 2u);
    EXPECT_DOUBLE_EQ(stored.gameSeconds, 61.5);
    EXPECT_EQ(stored.endState, "leveldone");
    EXPECT_TRUE(book->remove(id));
    EXPECT_FALSE(book->find(id));
    // The chunks go with their row, and an id without chunks reads as an empty string.
    EXPECT_EQ(book->framesOf(id), "");
    EXPECT_FALSE(book->remove(id));
}

TEST_F(ReplayBookTest, ADamagedFileIsSetAsideAndAFreshOneBegun) {
    {
        // An SQLite file starts with a fixed header text, which 4096 x's lack. The inner scope
        // closes the stream, so the bytes are on disk before the book opens the file.
        std::ofstream junk(file(), std::ios::binary);
        junk << std::string(4096, 'x');
    }
    auto book = open();
    ASSERT_TRUE(book);
    EXPECT_EQ(log.count("is damaged"), 1) << "one line names it";
    EXPECT_TRUE(book->list().empty());
    add(*book, "level1e", 1, 30.0);
    int asideWithOldBytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // The name alone would not prove that the old file was kept, so its bytes must be
        // unchanged too.
        if (name.starts_with("replays.db.damaged-") && readBytes(entry.path()) == std::string(4096, 'x')) {
            ++asideWithOldBytes;
        }
    }
    EXPECT_EQ(asideWithOldBytes, 1);
}

// Past 200 the oldest unfinished go first, then the oldest finished that are not their level's
// quickest; the quickest finished run of each level stays however old.
TEST_F(ReplayBookTest, KeepsAtMost200AndNeverALevelsQuickestRun) {
    auto book = open();
    const std::int64_t quickOld = add(*book, "level1e", 1, 20.0);
    const std::int64_t slowOld = add(*book, "level1e", 2, 40.0);
    const std::int64_t onlyLevel8 = add(*book, "level8i", 3, 500.0);
    std::vector<std::int64_t> unfinished;
    for (int i = 0; i < 150; ++i) unfinished.push_back(add(*book, "level2", 10 + i, std::nullopt));
    // 3 + 150 + 47 rows make exactly 200, so the next row is the first to push one out. The times
    // rise from 100.0, which makes level3's oldest run also its quickest.
    for (int i = 0; i < 47; ++i) add(*book, "level3", 1000 + i, 100.0 + i);
    ASSERT_EQ(book->list().size(), 200u);

    add(*book, "level4", 5000, std::nullopt);
    EXPECT_EQ(book->list().size(), 200u);
    EXPECT_FALSE(book->find(unfinished.front())) << "the oldest unfinished went first";
    EXPECT_TRUE(book->find(slowOld));

    // 150 unfinished rows are left here, 149 of level2 and one of level4. These 160 adds push out
    // 160 rows, so 10 finished ones must go as well: slowOld, then the level3 runs from 101.0 to
    // 109.0.
    for (int i = 0; i < 160; ++i) add(*book, "level5", 6000 + i, 300.0);
    EXPECT_EQ(book->list().size(), 200u);
    for (const std::int64_t id : unfinished) EXPECT_FALSE(book->find(id)) << "unfinished " << id;
    EXPECT_FALSE(book->find(slowOld)) << "a level's slower run goes once no unfinished is left";
    EXPECT_TRUE(book->find(quickOld));
    EXPECT_TRUE(book->find(onlyLevel8));
    EXPECT_EQ(book->best("level3")->gameSeconds, 100.0);
    EXPECT_EQ(book->best("level1e")->id, quickOld);
}

TEST_F(ReplayBookTest, AReplayOfAnotherBuildIsRefusedWithOneLine) {
    auto book = open();
    const std::int64_t other = add(*book, "level1e", 1, 20.0, "0123456789ab");
    const std::int64_t ours = add(*book, "level1e", 2, 20.0);
    // The loader below is given the save's path and finds the replays file in the same folder.
    // Closing the book first makes it rely on what was written to disk.
    book.reset();
    const std::filesystem::path save = dir.path() / "save.db";
    std::string error;
    EXPECT_FALSE(engine::replay::loadReplay(save, other, log, error));
    EXPECT_NE(error.find("recorded by build 0123456789ab"), std::string::npos) << error;
    EXPECT_NE(error.find(engine::replay::buildId()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(engine::replay::loadReplay(save, 999, log, error));
    EXPECT_NE(error.find("no such replay"), std::string::npos) << error;
    error.clear();
    const auto loaded = engine::replay::loadReplay(save, ours, log, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->start.scene, "level1e");
    EXPECT_EQ(loaded->frames, "\x81");
}

// Asking to watch checks a replay without its frames: it refuses just what loading it refuses,
// with the same lines, a start that cannot be read among them.
TEST_F(ReplayBookTest, AReplayIsCheckedWithoutItsFramesAsItIsLoaded) {
    auto book = open();
    ReplayInfo damaged;
    damaged.scene = "level2";
    damaged.build = engine::replay::buildId();
    // begin() takes the start without decoding it, so the damage shows only when the replay is
    // checked or loaded. The row has a frame and the right build, which leaves the start as the
    // one ground for refusal.
    damaged.id = book->begin(damaged, "\x05lev").value_or(0);
    damaged.frames = 1;
    ASSERT_TRUE(book->append(damaged, "\x81"));
    const struct {
        std::int64_t id;
        const char* line;     // a part of the refusal's line; none when it plays
        const char* caption;
    } cases[] = {
        {add(*book, "level1e", 1, 20.0), nullptr, nullptr},
        {add(*book, "level1e", 2, 20.0, "0123456789ab"), "was recorded by build 0123456789ab",
         "Recorded by another version of the game: only that version can play it back"},
        {999, "there is no such replay", "This replay is no longer kept"},
        {damaged.id, "is damaged: its start cannot be read", "This replay is damaged and cannot be played"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        engine::replay::Refusal checked;
        engine::replay::Refusal loaded;
        const auto playable = engine::replay::checkReplay(*book, c.id, checked);
        const auto replay = engine::replay::loadReplay(*book, c.id, loaded);
        EXPECT_EQ(playable.has_value(), c.line == nullptr);
        EXPECT_EQ(replay.has_value(), c.line == nullptr);
        EXPECT_EQ(checked.line, loaded.line);
        if (c.line) {
            EXPECT_NE(checked.line.find(c.line), std::string::npos) << checked.line;
            EXPECT_EQ(checked.caption, c.caption);
            EXPECT_EQ(loaded.caption, c.caption);
            continue;
        }
        ASSERT_TRUE(playable && replay);
        EXPECT_EQ(playable->info.id, c.id);
        EXPECT_EQ(playable->start.scene, "level1e");
        EXPECT_EQ(replay->start.scene, "level1e");
        EXPECT_EQ(replay->frames, "\x81");
    }
}

// After an update the level's quickest run may be another build's: the new build's own quickest,
// which its ghost rolls, stays as well.
TEST_F(ReplayBookTest, TheQuickestRunOfTheRecordingBuildStaysToo) {
    auto book = open();
    const std::int64_t otherQuickest = add(*book, "level1e", 1, 10.0, "0123456789ab");
    const std::int64_t ours = add(*book, "level1e", 2, 20.0);
    // 10.0 is the level's best over all builds and 20.0 is this build's best, so 25.0 is the one
    // level1e run that no rule protects.
    const std::int64_t oursSlower = add(*book, "level1e", 3, 25.0);
    for (int i = 0; i < 197; ++i) add(*book, "level3", 10 + i, 30.0 + i);
    ASSERT_EQ(book->list().size(), 200u);
    // With no unfinished row to drop, row 201 costs oursSlower, begun at 3. The add after it must
    // cost the level3 run begun at 11, since the one begun at 10 is its level's quickest with
    // 30.0.
    add(*book, "level3", 5000, 99.0);
    EXPECT_EQ(book->list().size(), 200u);
    EXPECT_TRUE(book->find(otherQuickest));
    EXPECT_TRUE(book->find(ours)) << "the ghost's run";
    EXPECT_FALSE(book->find(oursSlower)) << "the oldest finished run that neither rule keeps";
    add(*book, "level3", 5001, 99.0);
    EXPECT_TRUE(book->find(ours));
    EXPECT_EQ(book->bestOf("level1e", engine::replay::buildId())->id, ours);
}

// The ghost's run: this build's quickest finished run from the level's start, whatever another
// build, a continued run or an unfinished one did.
TEST_F(ReplayBookTest, TheBestRunOfABuildIsItsQuickestFinishedRunFromTheStart) {
    auto book = open();
    const std::int64_t otherBuild = add(*book, "level2", 1, 30.0, "0123456789ab");
    add(*book, "level2", 2, std::nullopt);
    const std::int64_t ours = add(*book, "level2", 3, 61.0);
    // An equal time does not displace the earlier run.
    add(*book, "level2", 4, 61.0);
    add(*book, "level3", 5, 10.0);
    ReplayInfo continued;
    continued.scene = "level2";
    continued.build = engine::replay::buildId();
    // At 5.0 seconds this run would beat the rest of the level, yet neither best() nor bestOf()
    // may return it.
    continued.continued = true;
    continued.id = book->begin(continued, "start").value_or(0);
    continued.finished = true;
    continued.gameSeconds = 5.0;
    ASSERT_TRUE(book->append(continued, "\x81"));
    EXPECT_EQ(book->best("level2")->id, otherBuild) << "the keeping rule looks at every build";
    ASSERT_TRUE(book->bestOf("level2", engine::replay::buildId()));
    EXPECT_EQ(book->bestOf("level2", engine::replay::buildId())->id, ours);
    EXPECT_FALSE(book->bestOf("level4", engine::replay::buildId()));
}

// A path goes chunk after chunk (an empty one too: a frozen game steps no physics) and stops at
// the first chunk without one; a file from before paths were kept opens as it is and gains them.
TEST_F(ReplayBookTest, APathGoesAsFarAsItsChunksGoAndOldFilesGainOne) {
    {
        // Builds the older tables by hand, with no column for a path in chunks. The scope ends the
        // connection before the book opens the same file.
        std::optional<engine::store::SqliteError> error;
        auto db = engine::store::SqliteConnection::open(file(), error);
        ASSERT_TRUE(db);
        ASSERT_FALSE(db->exec(
            "CREATE TABLE replays(id INTEGER PRIMARY KEY, scene TEXT NOT NULL, started_at INTEGER NOT NULL,"
            " build TEXT NOT NULL, finished INTEGER NOT NULL, game_seconds REAL NOT NULL, frames INTEGER NOT NULL,"
            " unscaled_seconds REAL NOT NULL, end_state TEXT NOT NULL, continued INTEGER NOT NULL, start BLOB NOT NULL);"
            "CREATE TABLE chunks(replay INTEGER NOT NULL, seq INTEGER NOT NULL, frames BLOB NOT NULL,"
            " PRIMARY KEY(replay, seq));"
            "INSERT INTO replays VALUES(7, 'level1e', 1, 'old', 1, 9.5, 1, 0.016, 'leveldone', 0, x'00');"
            "INSERT INTO chunks VALUES(7, 0, x'81');"));
    }
    auto book = open();
    for (const std::string& line : log.lines) EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
    ASSERT_TRUE(book->find(7));
    EXPECT_EQ(book->pathOf(7), "");
    ReplayInfo info;
    info.scene = "level2";
    info.build = engine::replay::buildId();
    info.id = book->begin(info, "start").value_or(0);
    const std::int64_t id = info.id;
    // An empty string and no value differ: the first is a chunk that adds nothing to the path, the
    // second ends it. So "ab", "" and "c" give "abc", and "d" is left out because it comes after
    // the gap. The frames know no such gap, and all five chunks are read back.
    for (const std::optional<std::string_view> path :
         {std::optional<std::string_view>("ab"), std::optional<std::string_view>(""), std::optional<std::string_view>("c"),
          std::optional<std::string_view>(), std::optional<std::string_view>("d")}) {
        ASSERT_TRUE(book->append(info, "\x81", path));
    }
    EXPECT_EQ(book->pathOf(id), "abc");
    EXPECT_EQ(book->framesOf(id), "\x81\x81\x81\x81\x81");
}

} // namespace
} // namespace tests
