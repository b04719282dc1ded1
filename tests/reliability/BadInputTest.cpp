// The real program given wrong, missing or garbage options and files: one clear line, never a crash, never a damaged save.
#include "engine/store/SqliteConnection.h"
#include "tests/reliability/ProgramFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

#include <unistd.h>

namespace tests {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;

// What a case may do to the save: leave it as it was (a program that opened it to play has
// write-tested it, which moves SQLite's change counter in the header and nothing else), leave its
// bytes exactly as they were because it was refused before any write, or find it (or the games
// service's file beside it) damaged and set it aside, keeping every byte.
enum class SaveOutcome { Unchanged, Untouched, SetAside };

// How a case runs the program: as it is, as the owner of a read-only save (root writes whatever
// the mode bits say, so a test run by root runs the program as "nobody"), or with a file size
// limit of 0, which refuses every write that grows a file as a full disk does.
enum class RunAs { Given, SaveOwner, FullDisk };

struct Case {
    const char* name;
    std::vector<std::string> args;        // {save}, {dir} and {assets} stand for the case's paths
    std::function<void(const fs::path& dir)> breakFiles;
    int exitCode;
    const char* problem;                  // part of the one line that says what was wrong
    SaveOutcome save = SaveOutcome::Unchanged;
    const char* damagedFile = "";         // for SetAside: the file beside the save that was garbage
    RunAs runAs = RunAs::Given;
};

std::vector<std::string> headless(std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--scene", "level1e", "--frames", "5", "--save", "{save}", "--assets", "{assets}"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Breaks one file of a copied assets folder.
std::function<void(const fs::path&)> brokenAsset(const char* file, std::string bytes) {
    return [file, bytes](const fs::path& dir) {
        copyAssets(dir / "assets");
        writeBytes(dir / "assets" / file, bytes);
    };
}

std::function<void(const fs::path&)> garbageBeside(const char* file) {
    return [file](const fs::path& dir) { writeBytes(dir / "save" / file, garbage(4096, 7)); };
}

// A save as a later build would leave it: the same layout under a higher format number.
void makeNewer(const fs::path& dir) {
    std::optional<engine::store::SqliteError> error;
    auto db = engine::store::SqliteConnection::open(dir / "save" / "save.db", error);
    ASSERT_TRUE(db) << error->message;
    db->setCheckpointOnClose(false);
    ASSERT_FALSE(db->exec("PRAGMA user_version = 2"));
}

// The save read-only to its owner: the folder and its files belong to whoever runs the program.
void makeReadOnly(const fs::path& dir) {
    const uid_t owner = geteuid() == 0 ? nobody : geteuid();
    ASSERT_EQ(chown(dir.c_str(), owner, owner), 0) << dir;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        ASSERT_EQ(chown(entry.path().c_str(), owner, owner), 0) << entry.path();
    }
    fs::permissions(dir / "save" / "save.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

std::function<void(const fs::path&)> inputScript(std::string text) {
    return [text](const fs::path& dir) { writeBytes(dir / "input.txt", text); };
}

// Options given wrong, missing or garbage values: refused before anything is opened.
std::vector<Case> optionCases() {
    return {
        {"unknown option", headless({"--fly"}), nullptr, 2, "--fly: unknown option"},
        {"unknown option without --headless", {"--save", "{save}", "--fly"}, nullptr, 2, "--fly: unknown option"},
        {"unknown option of control bytes", {"--\x1b[2J\xff"}, nullptr, 2, ": unknown option"},
        {"value missing at the end", headless({"--frames"}), nullptr, 2, "--frames: expected a value after it"},
        {"dt 0", headless({"--dt", "0"}), nullptr, 2, "--dt: expected seconds per frame"},
        {"dt -1", headless({"--dt", "-1"}), nullptr, 2, "--dt: expected seconds per frame"},
        {"dt nan", headless({"--dt", "nan"}), nullptr, 2, "--dt: expected seconds per frame"},
        {"dt of garbage bytes", headless({"--dt", "\x01\xff"}), nullptr, 2, "--dt: expected seconds per frame"},
        {"frames -3", headless({"--frames", "-3"}), nullptr, 2, "--frames: expected a whole number"},
        {"frames 1e3", headless({"--frames", "1e3"}), nullptr, 2, "--frames: expected a whole number"},
        {"frames and seconds", headless({"--seconds", "1"}), nullptr, 2, "give one of them, not both"},
        {"seconds inf", {"--headless", "--scene", "level1e", "--seconds", "inf", "--save", "{save}"}, nullptr, 2,
         "--seconds: expected a number of seconds"},
        {"seconds beyond any run", {"--headless", "--scene", "level1e", "--seconds", "1e308", "--save", "{save}"}, nullptr, 2,
         "--seconds: expected a number of seconds"},
        {"seed x", headless({"--seed", "x"}), nullptr, 2, "--seed: expected a whole number"},
        {"seed -1", headless({"--seed", "-1"}), nullptr, 2, "--seed: expected a whole number"},
        {"empty scene", {"--headless", "--scene", "", "--save", "{save}"}, nullptr, 2, "--scene: expected a value"},
        {"empty save path", headless({"--save", ""}), nullptr, 2, "--save: expected a value"},
        {"empty assets path", headless({"--assets", ""}), nullptr, 2, "--assets: expected a value"},
        {"headless without a scene", {"--headless", "--save", "{save}"}, nullptr, 2, "--headless: expected --scene NAME"},
        {"position server not http", headless({"--position-server", "ftp://x/"}), nullptr, 2, "--position-server: expected"},
        {"kill frame not a number", headless({"--kill-at-frame", "soon"}), nullptr, 2, "--kill-at-frame: expected"},
        {"report every 0 s", headless({"--report-every", "0"}), nullptr, 2, "--report-every: expected"},
    };
}

// Files the program reads, missing or broken, and places it cannot write.
std::vector<Case> fileCases() {
    return {
        {"unknown scene", {"--headless", "--scene", "nowhere", "--frames", "5", "--save", "{save}"}, nullptr, 1,
         "the build has no such scene"},
        {"scene name that is a path", {"--headless", "--scene", "../../etc/passwd", "--frames", "5", "--save", "{save}"},
         nullptr, 1, "the build has no such scene"},
        {"input script missing", headless({"--input", "{dir}/none.txt"}), nullptr, 1, "cannot open the input script"},
        {"input script with a bad line", headless({"--input", "{dir}/input.txt"}),
         inputScript("0 axis Vertical 1\n10 axis Vertical 7\n"), 1, "input.txt:2: expected an axis value from -1 to 1"},
        {"input script of garbage", headless({"--input", "{dir}/input.txt"}), inputScript(garbage(300, 3)), 1,
         "input.txt:1: expected"},
        {"assets folder missing", headless({"--assets", "{dir}/none"}), nullptr, 1, "build.json: cannot read the file"},
        {"build.json missing", headless({}), [](const fs::path& dir) {
             copyAssets(dir / "assets");
             fs::remove(dir / "assets/scenes/build.json");
         }, 1, "build.json: cannot read the file"},
        {"build.json of garbage", headless({}), brokenAsset("scenes/build.json", garbage(2000, 1)), 1, "build.json: line 1"},
        {"build.json naming a number", headless({}), brokenAsset("scenes/build.json", R"({"scenes": [1]})"), 1,
         "build.json: key \"scenes\""},
        {"scene file of garbage", headless({}), brokenAsset("scenes/level1e.json", garbage(3000, 2)), 1, "level1e.json: line 1"},
        {"scene file cut short", headless({}), brokenAsset("scenes/level1e.json", R"({"objects": [{"name": )"), 1,
         "level1e.json: line 1"},
        {"template file of garbage", headless({}), brokenAsset("scenes/templates/ball.json", garbage(2000, 4)), 1,
         "ball.json: line 1"},
        {"resource catalogue of garbage", headless({}), brokenAsset("resources.json", garbage(2000, 5)), 1,
         "resources.json: line 1"},
        {"save in a folder that cannot exist", headless({"--save", "{dir}/afile/save.db"}),
         [](const fs::path& dir) { writeBytes(dir / "afile", "not a folder"); }, 1, "the save cannot be kept"},
        {"save path that is a folder", headless({"--save", "{dir}/save"}), nullptr, 1, "is a folder, not a save file"},
        {"save that is a character device", headless({"--save", "/dev/null"}), nullptr, 1, "is not a regular file",
         SaveOutcome::Untouched},
        {"save name over 255 bytes", headless({"--save", "{dir}/save/" + std::string(300, 'n') + ".db"}), nullptr, 1,
         "the save cannot be kept", SaveOutcome::Untouched},
        {"save file read-only", headless({}), makeReadOnly, 1, "the save cannot be kept", SaveOutcome::Untouched, "",
         RunAs::SaveOwner},
        {"disk full at start", headless({}), nullptr, 1, "the save cannot be kept", SaveOutcome::Untouched, "",
         RunAs::FullDisk},
        {"save of a newer format", headless({}), makeNewer, 1, "save format 2, newer than format 1",
         SaveOutcome::Untouched},
        {"flush journal in a missing folder", headless({"--flush-journal", "{dir}/none/journal"}), nullptr, 1,
         "cannot open the flush journal"},
        {"store file of random bytes", headless({}), garbageBeside("save.db"), 0, "is damaged", SaveOutcome::SetAside,
         "save.db"},
        {"games file of random bytes", headless({}), garbageBeside("games.db"), 0, "is damaged", SaveOutcome::SetAside,
         "games.db"},
    };
}

std::vector<Case> storeToolCases() {
    return {
        {"store tool: unknown verb", {"store", "frob", "--save", "{save}"}, nullptr, 2, "usage: orvball store"},
        {"store tool: int out of range", {"store", "set", "x", "int", "99999999999", "--save", "{save}"}, nullptr, 2,
         "is not an int"},
        {"store tool: int of control bytes", {"store", "set", "x", "int", "\x1b[31m\xfe", "--save", "{save}"}, nullptr, 2,
         "is not an int"},
        {"store tool: float nan", {"store", "set", "x", "float", "nan", "--save", "{save}"}, nullptr, 2, "is not a float"},
        {"store tool: no such save", {"store", "dump", "--save", "{dir}/none.db"}, nullptr, 1, "no save file at"},
        {"store tool: dump of random bytes", {"store", "dump", "--save", "{save}"}, garbageBeside("save.db"), 1,
         "is damaged", SaveOutcome::Untouched},
        {"store tool: get from random bytes", {"store", "get", "x", "--save", "{save}"}, garbageBeside("save.db"), 1,
         "is damaged", SaveOutcome::Untouched},
        {"store tool: set in random bytes", {"store", "set", "x", "int", "1", "--save", "{save}"},
         garbageBeside("save.db"), 0, "is damaged", SaveOutcome::SetAside, "save.db"},
        {"store tool: dump of a newer save", {"store", "dump", "--save", "{save}"}, makeNewer, 1,
         "save format 2, newer than format 1", SaveOutcome::Untouched},
        {"store tool: get from a newer save", {"store", "get", "controlType", "--save", "{save}"}, makeNewer, 1,
         "save format 2, newer than format 1", SaveOutcome::Untouched},
        {"store tool: set in a newer save", {"store", "set", "controlType", "int", "1", "--save", "{save}"}, makeNewer,
         1, "save format 2, newer than format 1", SaveOutcome::Untouched},
    };
}

std::vector<Case> cases() {
    std::vector<Case> all = optionCases();
    for (auto more : {fileCases(), storeToolCases()}) all.insert(all.end(), more.begin(), more.end());
    return all;
}

std::string substituted(std::string arg, const fs::path& dir, const fs::path& assets) {
    arg = std::regex_replace(arg, std::regex("\\{save\\}"), (dir / "save" / "save.db").string());
    arg = std::regex_replace(arg, std::regex("\\{assets\\}"), assets.string());
    return std::regex_replace(arg, std::regex("\\{dir\\}"), dir.string());
}

// SQLite's file change counter and the version it is valid for: header bytes 24-27 and 92-95.
std::string withoutChangeCounter(std::string bytes) {
    if (!bytes.starts_with("SQLite format 3") || bytes.size() < 96) return bytes;
    bytes.replace(24, 4, 4, '\0');
    bytes.replace(92, 4, 4, '\0');
    return bytes;
}

ProgramResult runCase(const Case& c, const std::vector<std::string>& args) {
    if (c.runAs == RunAs::SaveOwner && geteuid() == 0) {
        std::vector<std::string> dropped{"--reuid=" + std::to_string(nobody), "--regid=" + std::to_string(nobody),
                                         "--clear-groups", ORVBALL_PROGRAM};
        dropped.insert(dropped.end(), args.begin(), args.end());
        return runProgram("/usr/bin/setpriv", dropped);
    }
    if (c.runAs == RunAs::FullDisk) {
        // Ignored signals stay ignored across exec: the program sees a refused write, not SIGXFSZ.
        std::vector<std::string> limited{"-c", "ulimit -f 0; trap '' XFSZ; exec \"$0\" \"$@\"", ORVBALL_PROGRAM};
        limited.insert(limited.end(), args.begin(), args.end());
        return runProgram("/bin/sh", limited);
    }
    return runGame(args);
}

// The file set aside next to `file`, or an empty path.
fs::path setAsideCopyOf(const fs::path& file) {
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".damaged-")) return entry.path();
    }
    return {};
}

class BadInputTest : public ::testing::Test {
protected:
    // One real save, made by playing, that every case starts from.
    static void SetUpTestSuite() {
        made_ = std::make_unique<TempDir>();
        const std::string save = (made_->path() / "save.db").string();
        ASSERT_EQ(runGame({"store", "set", "controlType", "int", "3", "--save", save}).exitCode, 0);
        const ProgramResult played = runGame({"--headless", "--scene", "level1e", "--frames", "30", "--save", save});
        ASSERT_EQ(played.exitCode, 0) << played.output;
    }
    static void TearDownTestSuite() { made_.reset(); }

    static std::unique_ptr<TempDir> made_;
};

std::unique_ptr<TempDir> BadInputTest::made_;

TEST_F(BadInputTest, EachGivesOneClearLineAndKeepsTheSave) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::copy(made_->path(), dir.path() / "save", fs::copy_options::recursive);
        const fs::path save = dir.path() / "save" / "save.db";
        if (c.breakFiles) c.breakFiles(dir.path());
        const std::string before = readBytes(c.save == SaveOutcome::SetAside ? dir.path() / "save" / c.damagedFile : save);
        const fs::path assets = fs::exists(dir.path() / "assets") ? dir.path() / "assets" : fs::path(ORVBALL_ASSETS_DIR);
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(substituted(arg, dir.path(), assets));

        const ProgramResult run = runCase(c, args);
        EXPECT_EQ(run.signal, 0) << c.name << ": ended by a signal\n" << run.output;
        EXPECT_FALSE(sanitizerReported(run.output)) << c.name << "\n" << run.output;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.output;
        const auto problems = problemLines(run.output);
        ASSERT_EQ(problems.size(), 1u) << c.name << ": expected one line saying what was wrong\n" << run.output;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
        EXPECT_TRUE(std::all_of(problems[0].begin(), problems[0].end(),
                                [](char ch) { return static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f; }))
            << c.name << ": the line quotes raw bytes: " << problems[0];

        if (c.save == SaveOutcome::Untouched) {
            EXPECT_TRUE(readBytes(save) == before) << c.name << ": the save's bytes changed";
        } else if (c.save == SaveOutcome::Unchanged) {
            EXPECT_TRUE(withoutChangeCounter(readBytes(save)) == withoutChangeCounter(before))
                << c.name << ": the save changed";
        } else {
            const fs::path aside = setAsideCopyOf(dir.path() / "save" / c.damagedFile);
            ASSERT_FALSE(aside.empty()) << c.name << ": the damaged file was not set aside";
            EXPECT_TRUE(readBytes(aside) == before) << c.name << ": the set-aside file lost bytes";
        }
    }
}

} // namespace
} // namespace tests
