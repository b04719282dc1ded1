// Bad save files: the game goes on with a fresh save and the bad file is kept, renamed, untouched.
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStore.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace engine::store::test {
namespace {

// A real save with enough entries to span many pages, folded into one file.
void writeRealSave(const std::filesystem::path& path) {
    // No save() call is needed here: destroying the store at the end of the function puts the
    // entries on disk, and the rows below that call this read or cut the file straight afterwards.
    tests::RecordingLog log;
    SqliteStore store(path, log);
    for (int i = 0; i < 300; ++i) {
        // Values are 100 equal letters that cycle through the alphabet, so key0 and key26 hold 'a'
        // and key27 holds 'b'. Together they come to about 30,000 bytes.
        store.setString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
}

// Reads the whole file and writes back its first `bytes` bytes. A size past the end keeps the file
// as it was, because substr stops at the end of the string.
void truncateTo(const std::filesystem::path& path, std::size_t bytes) {
    writeBytes(path, readBytes(path).substr(0, bytes));
}

// Our columns and header, but none of the checks our own files carry: only reading can catch
// a value its kind cannot hold.
constexpr const char* uncheckedLayout =
    "PRAGMA application_id = 1330796098; PRAGMA user_version = 1;"
    "CREATE TABLE entries (key TEXT NOT NULL PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)"
    " WITHOUT ROWID;";

// `make` builds the bad file at the path it is given, and `problemWords` must appear in the one
// error line the store logs for it. `name` becomes part of the test's name, so it must be unique
// and hold only letters, digits or underscores. As `make` is a plain function pointer, its lambdas
// cannot capture anything.
struct DamageRow {
    const char* name;
    void (*make)(const std::filesystem::path&);
    const char* problemWords;
};

const DamageRow damageRows[] = {
    {"RandomBytes",
     [](const std::filesystem::path& path) {
         // The fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) {
             c = static_cast<char>(random());
         }
         writeBytes(path, bytes);
     },
     "not a database"},
    {"PlainText", [](const std::filesystem::path& path) { writeBytes(path, "saved: yes\n"); },
     "not a database"},
    {"TruncatedToHalf",
     [](const std::filesystem::path& path) {
         writeRealSave(path);
         // The first half still starts with a valid header, so SQLite accepts the file as a
         // database and then finds pages gone. That is why the expected words differ from those
         // for random bytes.
         truncateTo(path, std::filesystem::file_size(path) / 2);
     },
     "malformed"},
    {"TruncatedInsideTheHeader",
     [](const std::filesystem::path& path) {
         writeRealSave(path);
         // SQLite's header takes 100 bytes. Fifty leave its opening signature but cut the rest, so
         // the expected words are those of a broken database, not of a foreign file.
         truncateTo(path, 50);
     },
     "malformed"},
    {"ForeignSchema",
     [](const std::filesystem::path& path) {
         // A database that does not set application_id has 0 there, which is the number the error
         // must quote.
         execOn(path, "CREATE TABLE scores (name TEXT, points INTEGER);"
                      "INSERT INTO scores VALUES ('ann', 3);");
     },
     "application id 0"},
    {"OurIdWithOtherColumns",
     [](const std::filesystem::path& path) {
         // Id and version match ours, so only a look at the columns can tell this table apart:
         // `kind` is missing.
         execOn(path, "PRAGMA application_id = 1330796098; PRAGMA user_version = 1;"
                      "CREATE TABLE entries (key TEXT NOT NULL PRIMARY KEY, value) WITHOUT ROWID;"
                      "INSERT INTO entries VALUES ('totalGems', 40);");
     },
     "has columns"},
    {"TablesButNotOurs",
     [](const std::filesystem::path& path) {
         execOn(path, "PRAGMA application_id = 1330796098; PRAGMA user_version = 1;"
                      "CREATE TABLE extras (x);");
     },
     "but not the 'table entries'"},
    {"OlderFormat",
     [](const std::filesystem::path& path) {
         writeRealSave(path);
         // Just the version number changes; the entries stay well formed, so the format check
         // alone must refuse the file.
         execOn(path, "PRAGMA user_version = 0");
     },
     "save format 0"},
    {"ValueAgainstTheChecks",
     [](const std::filesystem::path& path) {
         writeRealSave(path);
         execOn(path, "PRAGMA ignore_check_constraints = ON;"
                      "INSERT INTO entries VALUES ('controlType', 'int', 'one')");
     },
     "CHECK constraint"},
    {"IntOutOfRangeWithoutChecks",
     [](const std::filesystem::path& path) {
         execOn(path, uncheckedLayout);
         // 4294967296 is 2^32, which SQLite stores without complaint but 32 bits cannot hold. Cut
         // down to 32 bits it would read as 0, a plausible gem count, instead of being reported.
         execOn(path, "INSERT INTO entries VALUES ('totalGems', 'int', 4294967296)");
     },
     "'totalGems'"},
    {"UnknownKindWithoutChecks",
     [](const std::filesystem::path& path) {
         execOn(path, uncheckedLayout);
         execOn(path, "INSERT INTO entries VALUES ('google', 'bool', 1)");
     },
     "'bool'"},
    {"FloatBitsOutOfRangeWithoutChecks",
     [](const std::filesystem::path& path) {
         execOn(path, uncheckedLayout);
         // Converted to unsigned 32 bits, -1 would become 4294967295, the bit pattern of a NaN, so
         // the range has to be checked before the conversion.
         execOn(path, "INSERT INTO entries VALUES ('t', 'float', -1)");
     },
     "'t'"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageRow. Without it a failure would print the row as raw bytes.
void PrintTo(const DamageRow& row, std::ostream* out) {
    *out << row.name;
}

// The set-aside save files in `folder`, without their SQLite companions.
std::vector<std::filesystem::path> setAsideFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Filtering the companions keeps one set-aside save counting as one file:
        // "save.db.damaged-20240229-235958-wal" is skipped, while the same name ending in "-2" is
        // kept.
        if (name.starts_with("save.db.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm") && !name.ends_with("-journal")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// `folder` must stay declared before `path`, whose initializer uses it. Each test gets a fixture
// of its own, so no set-aside file from another row is counted.
class DamagedSaveTest : public ::testing::TestWithParam<DamageRow> {
protected:
    tests::TempDir folder;
    std::filesystem::path path = folder.path() / "save.db";
};

TEST_P(DamagedSaveTest, StartsFreshAndSetsTheFileAsideIntact) {
    GetParam().make(path);
    // With a log beside it, part of the content would lie outside the main file and the byte
    // comparison below would not cover it.
    ASSERT_FALSE(std::filesystem::exists(companion(path, "-wal")));
    const std::string badBytes = readBytes(path);

    tests::RecordingLog log;
    {
        // Opening the store is what sets the bad file aside. The block then closes the store, so
        // the folder is listed and the save reopened after its last write.
        SqliteStore store(path, log);
        EXPECT_TRUE(store.values().empty());
        store.setInt("fresh", 1);
        EXPECT_TRUE(store.save());
    }
    const auto aside = setAsideFiles(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), badBytes) << "the bad file must be kept byte for byte";

    ASSERT_EQ(log.errors.size(), 1u);
    const std::string& line = log.errors[0];
    // The closing quote matters: the set-aside path begins with the original path, so a search
    // without quotes would succeed even if the line named just the new file.
    EXPECT_NE(line.find('\'' + path.string() + '\''), std::string::npos) << line;
    EXPECT_NE(line.find('\'' + aside[0].string() + '\''), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().problemWords), std::string::npos) << line;

    // A second opening shows that the fresh save is itself valid and that the damage is reported
    // once, not at every start.
    tests::RecordingLog reopenLog;
    SqliteStore reopened(path, reopenLog);
    EXPECT_EQ(reopened.getInt("fresh"), 1);
    EXPECT_TRUE(reopenLog.errors.empty()) << reopenLog.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSaveTest, ::testing::ValuesIn(damageRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A database in write-ahead mode keeps part of its content in the -wal file; left behind, that
// log would be replayed into the fresh save.
TEST(DamagedSaveCompanions, TheWriteAheadLogTravelsWithTheFile) {
    tests::TempDir folder;
    const auto path = folder.path() / "save.db";
    {
        std::optional<SqliteError> error;
        auto db = SqliteConnection::open(path, error);
        ASSERT_TRUE(db);
        // exec returns an error if there is one, so false means success.
        ASSERT_FALSE(db->exec("PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT);"
                              "INSERT INTO scores VALUES ('ann');"));
        // SQLite normally folds the log into the database and deletes it when the last connection
        // closes. This must be set before `db` goes out of scope, or there would be no -wal file
        // to test.
        db->setCheckpointOnClose(false);
    }
    ASSERT_TRUE(std::filesystem::exists(companion(path, "-wal")));
    const std::string walBytes = readBytes(companion(path, "-wal"));

    tests::RecordingLog log;
    {
        SqliteStore store(path, log);
        EXPECT_TRUE(store.values().empty());
        store.setInt("fresh", 1);
    }
    const auto aside = setAsideFiles(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    // SQLite finds a log by the database's name plus "-wal", so the log must take the new name
    // too. Compare the bytes before the file is opened below, since opening and closing it may
    // fold the log in.
    EXPECT_EQ(readBytes(companion(aside[0], "-wal")), walBytes);

    std::optional<SqliteError> error;
    auto kept = SqliteConnection::open(aside[0], error);
    ASSERT_TRUE(kept);
    auto count = kept->prepare("SELECT count(*) FROM scores", error);
    ASSERT_TRUE(count) << error->message;
    ASSERT_TRUE(count->step(error));
    EXPECT_EQ(count->columnInt(0), 1) << "the set-aside database lost what its log held";

    tests::RecordingLog reopenLog;
    SqliteStore reopened(path, reopenLog);
    EXPECT_EQ(reopened.getInt("fresh"), 1);
    EXPECT_TRUE(reopenLog.errors.empty()) << reopenLog.errors.front();
}

} // namespace
} // namespace engine::store::test
