// The store's values in memory and across reopening: kinds, defaults, pending writes, deletions.
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStore.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace engine::store::test {
namespace {

// Each test opens one or more stores on the same nested path and compares what they read, so a
// value is judged both in memory and by what reached the file. Braces around a store end its life
// before the next opening, which matters because closing writes whatever is still pending.
// expectHolds reads one key as every kind, and the value table feeds it before and after
// reopening. A second store or a bare connection on the same path plays the part of another
// program.
class SqliteStoreTest : public ::testing::Test {
protected:
    // A folder that does not exist yet: the store has to make it.
    std::filesystem::path savePath() const { return folder.path() / "data" / "orvball" / "save.db"; }
    // Folder and log outlive every store made in a test body, because fixture members are
    // destroyed after the body's locals; a store that saves on closing still has both.
    tests::TempDir folder;
    tests::RecordingLog log;
};

// None of the three fallbacks equals a value the tests store, nor the zero a getter gives when no
// default is passed, so a fallback that comes back can only mean the key was not read as that
// kind.
constexpr std::int32_t intFallback = -77;
constexpr float floatFallback = 7.25f;
constexpr std::string_view stringFallback = "fallback";

// Reads `key` back as every kind: the kind it holds gives `expected` (floats bit for bit), the
// other kinds give their fallback.
void expectHolds(const platform::Store& store, const std::string& key, const StoredValue& expected) {
    EXPECT_TRUE(store.hasKey(key));
    // get_if gives null for the kinds the variant does not hold, and each null turns into a
    // fallback below. For an expected 3.5f, getInt must give -77, getFloat 3.5 and getString
    // "fallback".
    const auto* number = std::get_if<std::int32_t>(&expected);
    const auto* real = std::get_if<float>(&expected);
    const auto* text = std::get_if<std::string>(&expected);
    EXPECT_EQ(store.getInt(key, intFallback), number ? *number : intFallback);
    // Bits are compared because == would fail for NaN, which never equals itself, and would let
    // -0.0f pass as 0.0f.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(key, floatFallback)),
              std::bit_cast<std::uint32_t>(real ? *real : floatFallback));
    EXPECT_EQ(store.getString(key, stringFallback), text ? *text : std::string(stringFallback));
}

// The name serves as the key in the save as well as the label in a failure, so names must differ
// from one another.
struct ValueRow {
    const char* name;
    StoredValue value;
};

// The text with a NUL passes its length, 7, because a string built from the bare pointer would
// stop after the "a". The floats include values that a trip through decimal text or through a
// comparison with == could silently change.
const ValueRow valueRows[] = {
    {"int zero", std::int32_t{0}},
    {"int lowest", std::numeric_limits<std::int32_t>::min()},
    {"int highest", std::numeric_limits<std::int32_t>::max()},
    {"float tenth", 0.1f},
    {"float negative zero", -0.0f},
    {"float highest", std::numeric_limits<float>::max()},
    {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
    {"float infinity", -std::numeric_limits<float>::infinity()},
    {"float NaN", std::numeric_limits<float>::quiet_NaN()},
    {"string empty", std::string()},
    {"string non-ASCII", std::string("\xC5\xBEluva \xE2\x9C\x93")},
    {"string with NUL, tab and newline", std::string("a\0b\tc\nd", 7)},
    {"string of a megabyte", std::string(1 << 20, 'x')},
};

TEST_F(SqliteStoreTest, EveryKindReadsBackAsWrittenBeforeAndAfterReopening) {
    {
        SqliteStore store(savePath(), log);
        for (const ValueRow& row : valueRows) {
            std::visit([&](const auto& value) {
                using Kind = std::decay_t<decltype(value)>;
                // The branch is chosen at compile time, since the visitor is compiled once for
                // each kind and each setter takes only its own.
                if constexpr (std::is_same_v<Kind, std::int32_t>) {
                    store.setInt(row.name, value);
                } else if constexpr (std::is_same_v<Kind, float>) {
                    store.setFloat(row.name, value);
                } else {
                    store.setString(row.name, value);
                }
            }, row.value);
            SCOPED_TRACE(std::string("in memory: ") + row.name);
            expectHolds(store, row.name, row.value);
        }
        // Closing would save as well, but only an explicit save gives a result that can be
        // checked.
        ASSERT_TRUE(store.save());
    }
    SqliteStore reopened(savePath(), log);
    for (const ValueRow& row : valueRows) {
        SCOPED_TRACE(std::string("after reopening: ") + row.name);
        expectHolds(reopened, row.name, row.value);
    }
    // Equal counts show that no two rows fell on one key and that the store added no entry of its
    // own.
    EXPECT_EQ(reopened.values().size(), std::size(valueRows));
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(SqliteStoreTest, AbsentKeysReadAsZeroOrTheGivenDefault) {
    SqliteStore store(savePath(), log);
    EXPECT_FALSE(store.hasKey("missing"));
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getFloat("missing"), 0.0f);
    EXPECT_EQ(store.getString("missing"), "");
    EXPECT_EQ(store.getInt("missing", 5), 5);
    EXPECT_EQ(store.getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("missing", "dflt"), "dflt");
    // Nothing was set or saved here: opening alone makes the missing folders and the file.
    EXPECT_TRUE(std::filesystem::exists(savePath()));
}

TEST_F(SqliteStoreTest, AWriteReplacesTheKindAndTheOldKindReadsAsDefault) {
    {
        SqliteStore store(savePath(), log);
        store.setInt("key", 3);
        // The int is saved first, so the later writes have to replace an entry already in the file
        // and not just a pending one.
        ASSERT_TRUE(store.save());
        store.setString("key", "three");
        expectHolds(store, "key", std::string("three"));
        // Neither the string nor the float is saved explicitly. Closing writes the last of them,
        // and the reopened store must show no trace of the int or the string.
        store.setFloat("key", 3.5f);
        expectHolds(store, "key", 3.5f);
    }
    SqliteStore reopened(savePath(), log);
    expectHolds(reopened, "key", 3.5f);
}

TEST_F(SqliteStoreTest, HasKeyAndDeleteSeePendingChanges) {
    SqliteStore store(savePath(), log);
    store.setInt("saved", 1);
    ASSERT_TRUE(store.save());

    store.setInt("unsaved", 2);
    EXPECT_TRUE(store.hasKey("unsaved"));
    // Set and deleted between two saves, this key must never reach the file.
    store.deleteKey("unsaved");
    EXPECT_FALSE(store.hasKey("unsaved"));
    EXPECT_EQ(store.getInt("unsaved", -1), -1);

    // The entry is still in the file at this point; the pending deletion alone must hide it from
    // hasKey.
    store.deleteKey("saved");
    EXPECT_FALSE(store.hasKey("saved"));
    store.deleteKey("never there");
    ASSERT_TRUE(store.save());

    SqliteStore reopened(savePath(), log);
    EXPECT_FALSE(reopened.hasKey("saved"));
    EXPECT_FALSE(reopened.hasKey("unsaved"));
    EXPECT_TRUE(reopened.values().empty());
}

TEST_F(SqliteStoreTest, AnotherOpeningSeesOnlySavedValues) {
    SqliteStore first(savePath(), log);
    first.setInt("saved", 1);
    first.setString("gone", "soon");
    ASSERT_TRUE(first.save());
    // One pending change of each sort: a new key, a deletion and a replacement. None of them may
    // show in the second store.
    first.setInt("pending", 2);
    first.deleteKey("gone");
    first.setInt("saved", 10);

    {
        // Opened while the first store is still open with its changes unsaved, so it reads the
        // state of the last save: 1, not 10.
        SqliteStore second(savePath(), log);
        EXPECT_EQ(second.getInt("saved"), 1);
        EXPECT_EQ(second.getString("gone"), "soon");
        EXPECT_FALSE(second.hasKey("pending"));
    }

    ASSERT_TRUE(first.save());
    SqliteStore third(savePath(), log);
    EXPECT_EQ(third.getInt("saved"), 10);
    EXPECT_FALSE(third.hasKey("gone"));
    EXPECT_EQ(third.getInt("pending"), 2);
}

TEST_F(SqliteStoreTest, ClosingSavesPendingWrites) {
    {
        SqliteStore store(savePath(), log);
        // No save() follows, so only the end of the scope can carry these two values into the
        // file.
        store.setInt("level1e", 1);
        store.setFloat("t", 12.5f);
    }
    SqliteStore reopened(savePath(), log);
    EXPECT_EQ(reopened.getInt("level1e"), 1);
    EXPECT_EQ(reopened.getFloat("t"), 12.5f);
}

// Another connection holds the write lock: any attempt to write would wait and then fail.
TEST_F(SqliteStoreTest, SavingWithNothingPendingTouchesNoFile) {
    SqliteStore store(savePath(), log);
    store.setInt("a", 1);
    ASSERT_TRUE(store.save());

    std::optional<SqliteError> error;
    auto locker = SqliteConnection::open(savePath(), error);
    ASSERT_TRUE(locker) << error->message;
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. exec returns an
    // error or nothing, so false means that the lock is held.
    ASSERT_FALSE(locker->exec("BEGIN IMMEDIATE"));

    EXPECT_TRUE(store.save());
    // Deleting a key the store does not hold must not count as a pending change, or the next save
    // would run into the lock.
    store.deleteKey("never there");
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    locker->exec("ROLLBACK");
}

TEST_F(SqliteStoreTest, AnUnreachableFileLeavesAStoreInMemoryWhoseSavesFail) {
    std::filesystem::create_directories(savePath());  // a folder where the file should be
    SqliteStore store(savePath(), log);
    EXPECT_FALSE(store.connected());
    EXPECT_NE(store.problem().find(savePath().string()), std::string::npos) << store.problem();
    // A failed opening is told through problem() and connected() and leaves the log empty, so the
    // single error counted below must come from the failed save.
    EXPECT_TRUE(log.errors.empty()) << "whoever opened it says so, once: " << log.errors.front();

    store.setInt("a", 1);
    EXPECT_EQ(store.getInt("a"), 1);
    // The value stays readable in memory although it cannot be written.
    EXPECT_FALSE(store.save());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(savePath().string()), std::string::npos) << log.errors[0];
    EXPECT_TRUE(std::filesystem::is_directory(savePath())) << "a folder is not a damaged save";
}

} // namespace
} // namespace engine::store::test
