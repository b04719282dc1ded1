// The `orvball store` tool: output formats, round trips, and what bad input gets back.
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreTool.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <sstream>

namespace engine::store::test {
namespace {

// Runs the tool inside the test process, with string streams in place of its two outputs, and
// compares exit codes and text. What the tool writes is also read through SqliteStore, and what it
// dumps is written that way, so the tool is not checked only against itself. The tests expect exit
// code 0 for success, 1 for an absent key or file and 2 for arguments that cannot be used.
struct ToolResult {
    int exit = -1;
    std::string out;
    std::string err;
};

class StoreToolTest : public ::testing::Test {
protected:
    ToolResult tool(std::vector<std::string> args) {
        std::ostringstream out;
        std::ostringstream err;
        ToolResult result;
        result.exit = runStoreTool(args, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }
    // The same words with `--save` pointing into this test's folder.
    ToolResult toolOnSave(std::vector<std::string> args) {
        // The option goes last, so {"get", "key"} becomes get, key, --save and the path.
        args.insert(args.end(), {"--save", path.string()});
        return tool(std::move(args));
    }
    tests::TempDir folder;
    // Must stay below folder: members are initialised in order of declaration, and this one reads
    // folder.path().
    std::filesystem::path path = folder.path() / "save.db";
};

TEST_F(StoreToolTest, DumpListsEveryKeySortedWithKindAndEscapedValue) {
    {
        // The scope closes the store before the tool runs, and that closing is what saves these
        // values.
        tests::RecordingLog log;
        SqliteStore store(path, log);
        store.setInt("b", -2);
        store.setFloat("a", 0.1f);
        store.setString("B", "tab\there\nnext \\ line");
        store.setString("empty", "");
        store.setFloat("big", 3.4028235e38f);
    }
    const ToolResult result = toolOnSave({"dump"});
    EXPECT_EQ(result.exit, 0) << result.err;
    // Keys sort by byte, which puts "B" before "a". Tab, newline and backslash come out as
    // two-character escapes, so a value can neither break its line nor add a column.
    EXPECT_EQ(result.out, "B\tstring\ttab\\there\\nnext \\\\ line\n"
                          "a\tfloat\t0.1\n"
                          "b\tint\t-2\n"
                          "big\tfloat\t3.4028235e+38\n"
                          "empty\tstring\t\n");
    EXPECT_EQ(result.err, "");
}

struct RoundTripRow {
    const char* kind;
    const char* value;
    // What get must print, which differs from the input where the kind cannot hold it exactly or
    // has a shorter form for it.
    const char* printed;
};

const RoundTripRow roundTripRows[] = {
    {"int", "-2147483648", "-2147483648"},
    {"int", "2147483647", "2147483647"},
    {"int", "-0", "0"},
    {"float", "0.1", "0.1"},
    {"float", "1e-45", "1e-45"},
    {"float", "16777217", "16777216"},
    {"float", "-0.0", "-0"},
    {"float", "0.333333343267", "0.33333334"},
    {"string", "level3h", "level3h"},
    {"string", "", ""},
    {"string", "--with spaces--", "--with spaces--"},
};

TEST_F(StoreToolTest, SetThenGetRoundTripsEveryKind) {
    for (const RoundTripRow& row : roundTripRows) {
        const std::string name = std::string(row.kind) + " '" + row.value + "'";
        // All rows write the same key, so each row after the first also replaces the value before
        // it, at times with another kind.
        const ToolResult set = toolOnSave({"set", "key", row.kind, row.value});
        EXPECT_EQ(set.exit, 0) << name << ": " << set.err;
        const ToolResult get = tool({"--save", path.string(), "get", "key"});
        EXPECT_EQ(get.exit, 0) << name << ": " << get.err;
        EXPECT_EQ(get.out, std::string(row.printed) + "\n") << name;

        // Read the file without the tool: a fault shared by set and get would cancel out in the
        // printed text. This store closes at the end of each turn, before the tool opens the file
        // again.
        tests::RecordingLog log;
        SqliteStore store(path, log);
        if (std::string_view(row.kind) == "float") {
            float printedBack = 0;
            // The printed text is parsed back and compared by bits, so "-0" must give a negative
            // zero. The fallback 99 appears in no row and would expose a value stored as another
            // kind.
            std::from_chars(row.printed, row.printed + std::strlen(row.printed), printedBack);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat("key", 99.0f)),
                      std::bit_cast<std::uint32_t>(printedBack))
                << name << ": the printed float must read back as the stored one";
        } else if (std::string_view(row.kind) == "int") {
            EXPECT_EQ(std::to_string(store.getInt("key", 99)), row.printed) << name;
        } else {
            EXPECT_EQ(store.getString("key", "absent"), row.printed) << name;
        }
    }
}

TEST_F(StoreToolTest, DeleteRemovesTheKeyFromTheFile) {
    ASSERT_EQ(toolOnSave({"set", "gone", "int", "1"}).exit, 0);
    ASSERT_EQ(toolOnSave({"set", "kept", "int", "2"}).exit, 0);
    const ToolResult removed = toolOnSave({"delete", "gone"});
    EXPECT_EQ(removed.exit, 0) << removed.err;
    // An absent key in an existing file is no error for delete, while delete on an absent file
    // exits with 1, as the next test shows.
    EXPECT_EQ(toolOnSave({"delete", "never there"}).exit, 0);

    tests::RecordingLog log;
    SqliteStore store(path, log);
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(store.getInt("kept"), 2);
}

TEST_F(StoreToolTest, AbsentKeyOrAbsentFileExitsOneAndCreatesNothing) {
    const ToolResult noFile = toolOnSave({"get", "totalGems"});
    EXPECT_EQ(noFile.exit, 1);
    EXPECT_NE(noFile.err.find(path.string()), std::string::npos) << noFile.err;
    EXPECT_EQ(toolOnSave({"dump"}).exit, 1);
    EXPECT_EQ(toolOnSave({"delete", "totalGems"}).exit, 1);
    // Checked after get, dump and delete have all run: none of them may create a save merely by
    // looking for one.
    EXPECT_FALSE(std::filesystem::exists(path));

    // Creates the file with a different key, so the failure below comes from the missing key and
    // not from a missing file.
    ASSERT_EQ(toolOnSave({"set", "other", "int", "1"}).exit, 0);
    const ToolResult noKey = toolOnSave({"get", "totalGems"});
    EXPECT_EQ(noKey.exit, 1);
    EXPECT_EQ(noKey.out, "");
    EXPECT_NE(noKey.err.find("'totalGems'"), std::string::npos) << noKey.err;
}

struct BadValueRow {
    const char* kind;
    const char* value;
    // A piece of the message that tells the user what would have been accepted.
    const char* expected;
};

// The int rows include the first number past each end of the 32-bit range, and text before or
// after the digits. 1e39 lies above the largest float, about 3.4e38. nan and inf are refused here
// although the store itself can hold such floats.
const BadValueRow badValueRows[] = {
    {"int", "12.5", "whole number"},
    {"int", "2147483648", "whole number"},
    {"int", "-2147483649", "whole number"},
    {"int", "", "whole number"},
    {"int", " 5", "whole number"},
    {"int", "5 ", "whole number"},
    {"int", "0x10", "whole number"},
    {"int", "ten", "whole number"},
    {"float", "nan", "finite"},
    {"float", "inf", "finite"},
    {"float", "1e39", "finite"},
    {"float", "1.5x", "finite"},
    {"float", "1,5", "finite"},
    {"float", "", "finite"},
    {"bool", "1", "int, float, string"},
};

TEST_F(StoreToolTest, BadValuesExitTwoNamingTheArgumentAndTouchNoFile) {
    for (const BadValueRow& row : badValueRows) {
        const std::string name = std::string(row.kind) + " '" + row.value + "'";
        const ToolResult result = toolOnSave({"set", "key", row.kind, row.value});
        EXPECT_EQ(result.exit, 2) << name;
        EXPECT_EQ(result.out, "") << name;
        // For "bool" the kind is the bad argument, so the message must quote 'bool'; in the other
        // rows it must quote the value.
        const std::string argument = std::string_view(row.kind) == "bool" ? row.kind : row.value;
        EXPECT_NE(result.err.find('\'' + argument + '\''), std::string::npos)
            << name << ": the message must quote the bad argument: " << result.err;
        EXPECT_NE(result.err.find(row.expected), std::string::npos) << name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << name;
    }
    // No row may have got as far as opening the save, since opening one creates the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(StoreToolTest, BadUsageWritesOneUsageLineAndExitsTwo) {
    // Each row breaks the word count, the command name or the use of --save: without a path, or
    // given twice.
    const std::vector<std::vector<std::string>> usageRows = {
        {},
        {"frob"},
        {"dump", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"set", "key", "int"},
        {"set", "key", "int", "1", "2"},
        {"delete"},
        {"dump", "--save"},
        {"dump", "--save", ""},
        {"dump", "--save", "a.db", "--save", "b.db"},
    };
    for (const auto& args : usageRows) {
        // Labels a row by its words, so {"get", "a", "b"} shows as [get][a][b].
        std::string name;
        for (const std::string& word : args) {
            name += "[" + word + "]";
        }
        // Calls tool directly, because toolOnSave would append a --save of its own and change what
        // the row tests.
        const ToolResult result = tool(args);
        EXPECT_EQ(result.exit, 2) << name;
        EXPECT_EQ(result.out, "") << name;
        EXPECT_TRUE(result.err.starts_with("usage: orvball store ")) << name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << name;
    }
}

TEST_F(StoreToolTest, SaveOptionMayStandAnywhere) {
    EXPECT_EQ(tool({"--save", path.string(), "set", "k", "int", "4"}).exit, 0);
    // The second write puts 5 over the 4, so reading 5 shows that the option was understood in the
    // middle as well as at the end.
    EXPECT_EQ(tool({"set", "--save", path.string(), "k", "int", "5"}).exit, 0);
    EXPECT_EQ(tool({"get", "k", "--save", path.string()}).out, "5\n");
}

} // namespace
} // namespace engine::store::test
