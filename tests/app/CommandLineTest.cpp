// The game's command line: good options land where they belong, bad ones say what was wrong.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using app::CommandLine;

// Every row is a command line that must be refused. Where a fault could be masked by another
// complaint, the row supplies what else is needed: the frame and step rows carry "--headless
// --scene a", because headless without a scene is refused by itself.
TEST(CommandLineTest, BadOptionsNameTheOptionAndWhatWasExpected) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        // A fragment sought anywhere in the message, not the whole of it, so wording after the
        // fragment may change without touching the table. The row for both limits relies on this:
        // "give one of them" doesn't start with an option name.
        const char* error;
    };
    // Several rows guard edges that a simple check lets through. 1e308 is a finite double, so
    // testing for infinity alone would accept it; nan compares false with everything, so a "less
    // than 0" test would miss it; "800x600y" starts with a good size, so the whole value must be
    // consumed. In "\x1b[2J" the hex escape ends at '[', giving one ESC byte followed by "[2J";
    // the message must show that byte as '?', since a terminal would obey it raw.
    const Row rows[] = {
        {"unknown option", {"--fly"}, "--fly: unknown option"},
        {"missing value", {"--headless", "--scene"}, "--scene: expected a value after it"},
        {"frames not a number", {"--headless", "--scene", "a", "--frames", "ten"}, "--frames: expected a whole number"},
        {"negative frames", {"--headless", "--scene", "a", "--frames", "-1"}, "--frames: expected a whole number"},
        {"negative seconds", {"--headless", "--scene", "a", "--seconds", "-2"}, "--seconds: expected a number"},
        {"zero dt", {"--headless", "--scene", "a", "--dt", "0"}, "--dt: expected seconds per frame"},
        {"huge dt", {"--headless", "--scene", "a", "--dt", "5"}, "--dt: expected seconds per frame"},
        {"seconds beyond any run", {"--headless", "--scene", "a", "--seconds", "1e308"}, "--seconds: expected a number"},
        {"seconds not a number", {"--headless", "--scene", "a", "--seconds", "nan"}, "--seconds: expected a number"},
        {"empty save path", {"--save", ""}, "--save: expected a value, got an empty one"},
        {"empty scene", {"--headless", "--scene", ""}, "--scene: expected a value, got an empty one"},
        {"empty flush journal", {"--flush-journal", ""}, "--flush-journal: expected a value, got an empty one"},
        {"kill frame not whole", {"--kill-at-frame", "1.5"}, "--kill-at-frame: expected a whole number of frames"},
        {"report every 0 s", {"--report-every", "0"}, "--report-every: expected a number of seconds more than 0"},
        {"control bytes quoted as ?", {"--seed", "\x1b[2J"}, "--seed: expected a whole number, got \"?[2J\""},
        {"both limits", {"--headless", "--scene", "a", "--frames", "1", "--seconds", "1"}, "give one of them"},
        {"headless without scene", {"--headless"}, "--headless: expected --scene NAME"},
        {"server address without scheme", {"--position-server", "127.0.0.1:8740/orvball/"}, "--position-server: expected an address"},
        {"server address without folder", {"--position-server", "http://127.0.0.1:8740"}, "--position-server: expected an address"},
        {"server address with a query", {"--position-server", "http://host/a?b/"}, "--position-server: expected an address"},
        {"screenshot not a png", {"--frames", "5", "--screenshot", "shot.jpg"}, "--screenshot: expected a file name ending in .png"},
        {"screenshot without a frame", {"--screenshot", "shot.png"}, "--screenshot: expected --frames N or --seconds S"},
        {"screenshot headless", {"--headless", "--scene", "a", "--frames", "5", "--screenshot", "shot.png"},
         "--screenshot: only a window can be saved"},
        {"window without a height", {"--window", "800"}, "--window: expected a size like 1280x720"},
        {"window too small", {"--window", "10x10"}, "--window: expected a size like 1280x720"},
        {"window with a tail", {"--window", "800x600y"}, "--window: expected a size like 1280x720"},
    };
    // Command and error are made anew for each row, so a message left by one row can't satisfy the
    // next. The EXPECT checks let the remaining rows run after a failure, and the row's name tells
    // which one failed.
    for (const Row& row : rows) {
        CommandLine command;
        std::string error;
        EXPECT_FALSE(app::parseCommandLine(row.args, command, error)) << row.name;
        EXPECT_NE(error.find(row.error), std::string::npos) << row.name << ": got \"" << error << "\"";
    }
}

TEST(CommandLineTest, HeadlessOptionsAreRead) {
    CommandLine command;
    std::string error;
    // ASSERT rather than EXPECT: after a failed parse the fields below mean nothing, and `input`
    // is dereferenced.
    ASSERT_TRUE(app::parseCommandLine({"--headless", "--scene", "level3h", "--seconds", "2.5", "--dt", "0.02",
                                       "--input", "in.txt", "--save", "/tmp/s.db", "--seed", "7"},
                                      command, error))
        << error;
    EXPECT_EQ(command.mode, CommandLine::Mode::Headless);
    EXPECT_EQ(command.headless.scene, "level3h");
    // 2.5 is exact in binary, so plain equality holds; 0.02 is not, hence the tolerant float
    // comparison for dt.
    EXPECT_EQ(command.headless.seconds, 2.5);
    // Only one of the two limits may be given, so --seconds must leave the frame limit unset.
    EXPECT_FALSE(command.headless.frames);
    EXPECT_FLOAT_EQ(command.headless.dt, 0.02f);
    EXPECT_EQ(command.headless.input->string(), "in.txt");
    EXPECT_EQ(command.headless.save.string(), "/tmp/s.db");
    EXPECT_EQ(command.headless.seed, 7u);
    EXPECT_FALSE(command.headless.frameStats);
    EXPECT_FALSE(command.headless.loop);
}

TEST(CommandLineTest, TestAndMeasurementOptionsAreRead) {
    CommandLine command;
    std::string error;
    // --frame-stats and --loop take no value: each is followed directly by another option, which
    // must still be read as one.
    ASSERT_TRUE(app::parseCommandLine({"--headless", "--scene", "mechanics", "--frames", "90", "--frame-stats", "--loop",
                                       "--report-every", "600", "--flush-journal", "j.txt", "--kill-at-frame", "42"},
                                      command, error))
        << error;
    EXPECT_TRUE(command.headless.frameStats);
    EXPECT_TRUE(command.headless.loop);
    EXPECT_EQ(command.headless.reportEvery, 600.0);
    EXPECT_EQ(command.headless.flushJournal->string(), "j.txt");
    EXPECT_EQ(command.headless.killAtFrame, 42u);
}

// One CommandLine is reused for all the parses, so each successful one must also clear what the
// previous one set.
TEST(CommandLineTest, TheAutopilotIsOnlyOnWhenAsked) {
    CommandLine command;
    std::string error;
    ASSERT_TRUE(app::parseCommandLine({"--headless", "--scene", "level2"}, command, error)) << error;
    EXPECT_FALSE(command.headless.autopilot);
    // The value of --autopilot is optional. Here the next argument is --scene, which must not be
    // taken as that value; further down "keys" is taken, and the scene after it is still read.
    ASSERT_TRUE(app::parseCommandLine({"--headless", "--autopilot", "--scene", "level2"}, command, error)) << error;
    EXPECT_TRUE(command.headless.autopilot);
    EXPECT_FALSE(command.headless.autopilotKeys);
    EXPECT_FALSE(command.headless.frames || command.headless.seconds) << "the run's end is left to the autopilot";
    ASSERT_TRUE(app::parseCommandLine({"--headless", "--autopilot", "keys", "--scene", "level2"}, command, error)) << error;
    EXPECT_TRUE(command.headless.autopilot && command.headless.autopilotKeys) << "the keyboard player";
    EXPECT_EQ(command.headless.scene, "level2");
    // Without --headless the mode is Play, yet the flag still lands in `headless`, so that part of
    // the result isn't for headless runs alone.
    ASSERT_TRUE(app::parseCommandLine({"--scene", "level2", "--autopilot"}, command, error)) << error;
    EXPECT_EQ(command.mode, CommandLine::Mode::Play);
    EXPECT_TRUE(command.headless.autopilot);
    // The autopilot doesn't lift the rule that a headless run needs a scene.
    EXPECT_FALSE(app::parseCommandLine({"--headless", "--autopilot"}, command, error));
    EXPECT_NE(error.find("--scene"), std::string::npos) << error;
}

TEST(CommandLineTest, WindowOptionsAreRead) {
    CommandLine command;
    std::string error;
    // --frames is needed here: a screenshot is refused unless a frame or time limit is given.
    ASSERT_TRUE(app::parseCommandLine({"--scene", "level1e", "--frames", "30", "--screenshot", "out/level.png", "--timing",
                                       "--unpaced", "--window", "800x600"},
                                      command, error))
        << error;
    EXPECT_EQ(command.windowWidth, 800);
    EXPECT_EQ(command.windowHeight, 600);
    EXPECT_EQ(command.mode, CommandLine::Mode::Play);
    ASSERT_TRUE(command.screenshot);
    EXPECT_EQ(command.screenshot->string(), "out/level.png");
    EXPECT_TRUE(command.timing);
    EXPECT_TRUE(command.unpaced);
    // --seconds serves as the screenshot's limit just as --frames did.
    ASSERT_TRUE(app::parseCommandLine({"--seconds", "2", "--screenshot", "a.png"}, command, error)) << error;
    EXPECT_FALSE(command.timing) << "each parse starts afresh";
}

TEST(CommandLineTest, ThePositionServerIsTheBuildsUnlessGiven) {
    CommandLine command;
    std::string error;
    ASSERT_TRUE(app::parseCommandLine({}, command, error)) << error;
    EXPECT_EQ(command.headless.positionServer, ORVBALL_POSITION_SERVER);
    // A port and https are both accepted; the address has the scheme and the folder ending in a
    // slash that the refused rows lack.
    ASSERT_TRUE(app::parseCommandLine({"--position-server", "https://pos.example:9000/game/"}, command, error)) << error;
    EXPECT_EQ(command.headless.positionServer, "https://pos.example:9000/game/");
}

TEST(CommandLineTest, StoreTakesTheRestAsItsOwnArguments) {
    CommandLine command;
    std::string error;
    // "--frames" followed by "int" would be refused as a game option; after "store" it passes
    // through untouched, so a key may look like an option.
    ASSERT_TRUE(app::parseCommandLine({"store", "set", "--frames", "int", "3"}, command, error)) << error;
    EXPECT_EQ(command.mode, CommandLine::Mode::Store);
    // The word "store" itself is dropped. The extra parentheses keep the macro from splitting the
    // braced list at its commas.
    EXPECT_EQ(command.storeArgs, (std::vector<std::string>{"set", "--frames", "int", "3"}));
}

} // namespace
} // namespace tests
