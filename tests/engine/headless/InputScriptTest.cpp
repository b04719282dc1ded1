// Input scripts: their format, their errors, and how headless input plays them.
#include "engine/headless/HeadlessInput.h"
#include "engine/headless/InputScript.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using engine::headless::HeadlessInput;
using engine::headless::InputScript;

// Feeds text to InputScript::parse and load and checks the message left in `error`, then plays a
// valid script through HeadlessInput. The script and the press handler are set first, then
// beginFrame is called with rising frame numbers. The getters show the input state of the frame
// begun last, while presses go to the handler, and beginFrame returns a message for a press that
// the handler turned down.
TEST(InputScriptTest, BadLinesNameTheLineAndWhatWasExpected) {
    struct Row {
        const char* name;
        const char* text;
        const char* error;
    };
    // Messages count lines of the text from 1, comment lines included: in "# comment\n3 jump\n"
    // the verb is reported at in.txt:2. The name is whatever parse was given, so no file is
    // needed.
    const Row rows[] = {
        {"no event", "12\n", "in.txt:1: expected a frame number and an event"},
        {"negative frame", "-1 back\n", "in.txt:1: expected a frame number and an event"},
        {"unknown verb", "# comment\n3 jump\n", "in.txt:2: expected axis, tilt, back or press, got \"jump\""},
        {"axis without value", "1 axis Horizontal\n", "in.txt:1: expected \"FRAME axis NAME VALUE\""},
        {"axis out of range", "1 axis Horizontal 1.5\n", "in.txt:1: expected an axis value from -1 to 1, got \"1.5\""},
        {"axis not a number", "1 axis Horizontal left\n", "in.txt:1: expected an axis value from -1 to 1"},
        {"tilt short", "1 tilt 0 1\n", "in.txt:1: expected \"FRAME tilt X Y Z\""},
        {"tilt nan", "1 tilt 0 nan 1\n", "in.txt:1: expected three numbers for the tilt"},
        {"back with argument", "1 back now\n", "in.txt:1: expected \"FRAME back\" with nothing after it"},
        {"press without widget", "1 press\n", "in.txt:1: expected \"FRAME press WIDGET\""},
    };
    for (const Row& row : rows) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::parse(row.text, "in.txt", script, error)) << row.name;
        // A substring is enough, so a row may leave out the tail of a message, as the row for
        // "left" does.
        EXPECT_NE(error.find(row.error), std::string::npos) << row.name << ": got \"" << error << "\"";
    }
}

TEST(InputScriptTest, MissingFileIsNamed) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/input.txt", script, error));
    EXPECT_EQ(error, "/nonexistent/input.txt: cannot open the input script");
}

TEST(InputScriptTest, AxesHoldBackLastsOneFramePressesGoToTheWidgetLayer) {
    InputScript script;
    std::string error;
    // Frame 2 stands before frame 0, so entries need not be in frame order. "press Nowhere" is the
    // sixth line of this text, the number expected in the message at the end.
    ASSERT_TRUE(InputScript::parse("2 axis Vertical -0.5  # lean back\n"
                                   "0 axis Horizontal 1\n"
                                   "1 back\n"
                                   "1 tilt 0.25 0 -1\n"
                                   "3 press PlayButton\n"
                                   "3 press Nowhere\n",
                                   "in.txt", script, error))
        << error;
    HeadlessInput input;
    input.setScript(script);
    std::vector<std::string> pressed;
    // The return value tells whether a widget took the press. Both names are recorded, so the
    // order of calls can be checked as well.
    input.setPressHandler([&](const std::string& widget) {
        pressed.push_back(widget);
        return widget == "PlayButton";
    });

    input.beginFrame(0);
    EXPECT_EQ(input.axisRaw("Horizontal"), 1.0f);
    EXPECT_FALSE(input.backPressed());
    EXPECT_EQ(input.acceleration(), (platform::Vec3{0, 0, -1})) << "lies flat, face up, by default";
    input.beginFrame(1);
    EXPECT_TRUE(input.backPressed());
    EXPECT_EQ(input.acceleration(), (platform::Vec3{0.25f, 0, -1}));
    input.beginFrame(2);
    EXPECT_FALSE(input.backPressed());
    // Set at frame 0 and not mentioned since, the axis still holds its value, unlike back, which
    // was true in frame 1 only.
    EXPECT_EQ(input.axisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(input.axisRaw("Vertical"), -0.5f);
    // An axis the script never sets reads 0, even when its name begins with that of one that is
    // set.
    EXPECT_EQ(input.axisRaw("Horizontal2"), 0.0f);
    const auto unhandled = input.beginFrame(3);
    EXPECT_EQ(pressed, (std::vector<std::string>{"PlayButton", "Nowhere"}));
    // Stops here on a wrong count, since the next line indexes the list.
    ASSERT_EQ(unhandled.size(), 1u);
    EXPECT_EQ(unhandled[0], "input script line 6: no widget \"Nowhere\" took the press");
}

} // namespace
} // namespace tests
