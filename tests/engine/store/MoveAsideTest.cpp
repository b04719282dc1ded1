// Setting a file aside: names by local time, never replacing, companions moved along.
#include "engine/store/MoveAside.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>

namespace engine::store::test {
namespace {

// Takes calendar numbers as people write them and shifts them to what tm expects: years from 1900
// and months from 0, so 2024-02-29 becomes 124, 1, 29.
std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute,
                                                int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // Minus one lets mktime work out whether summer time applies. With 0, a July time in a zone
    // that has it would come out an hour off, and so would the expected file name.
    fields.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

TEST(MoveAside, NamesByLocalTimeAndNeverReplacesAnEarlierFile) {
    tests::TempDir folder;
    const auto file = folder.path() / "save.db";
    const auto when = localTime(2024, 2, 29, 23, 59, 58);
    const auto base = folder.path() / "save.db.damaged-20240229-235958";
    const std::filesystem::path expected[] = {base, companion(base, "-2"), companion(base, "-3")};
    // The same `when` on every pass forces the names to clash, so the second and third files must
    // take "-2" and "-3".
    for (int i = 0; i < 3; ++i) {
        writeBytes(file, "bad " + std::to_string(i));
        const SetAside moved = moveAside(file, when);
        EXPECT_EQ(moved.error, "");
        EXPECT_EQ(moved.destination, expected[i]);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Checked after all three moves, so a later move that overwrote an earlier file would show.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(readBytes(expected[i]), "bad " + std::to_string(i)) << expected[i];
    }
}

TEST(MoveAside, TakesCompanionsAlongAndAvoidsNamesTheirsWouldClashWith) {
    tests::TempDir folder;
    const auto file = folder.path() / "save.db";
    const auto when = localTime(2023, 7, 1, 8, 5, 9);
    const auto base = folder.path() / "save.db.damaged-20230701-080509";
    // The plain name itself is free and just its -wal name is taken. Moving there would pair the
    // database with a stranger's log, so the whole set must go to "-2".
    writeBytes(companion(base, "-wal"), "an earlier log");
    writeBytes(file, "db");
    writeBytes(companion(file, "-wal"), "log");
    writeBytes(companion(file, "-journal"), "journal");

    // There is no -shm file here, and a missing companion must not count as an error.
    const SetAside moved = moveAside(file, when);
    EXPECT_EQ(moved.error, "");
    ASSERT_EQ(moved.destination, companion(base, "-2"));
    EXPECT_EQ(readBytes(moved.destination), "db");
    EXPECT_EQ(readBytes(companion(moved.destination, "-wal")), "log");
    EXPECT_EQ(readBytes(companion(moved.destination, "-journal")), "journal");
    // The earlier log must be neither replaced nor carried along.
    EXPECT_EQ(readBytes(companion(base, "-wal")), "an earlier log");
    EXPECT_FALSE(std::filesystem::exists(companion(file, "-wal")));
    EXPECT_FALSE(std::filesystem::exists(companion(file, "-journal")));
}

} // namespace
} // namespace engine::store::test
