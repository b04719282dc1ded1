// "How to play": the menu's button opens the practice course, whose hints come up as the ball
// reaches each thing, whose end goes back to the menu, and which leaves the save as it was.
#include "ball/OrvPlayer.h"
#include "controller/StoreKeys.h"
#include "tests/menus/MenuFixture.h"

#include <algorithm>
#include <set>
#include <string>

namespace tests {
namespace {

using namespace controller;

// Plays the practice course from the menu's button to its end and checks that the store it shares
// with real runs comes out unchanged. Each test seeds the store first, opens the course through
// the menu, and moves the ball by autopilot or by setting its position. The last check compares
// the store with the very values the seeding wrote, so the two helpers have to change together.
// The hint line is polled after stepping, because the course puts up its hints while it runs.
class HowToPlay : public MenuFixture {
protected:
    // Gives an empty string when the scene has no hint line or the object has no text, so it can
    // be called on any frame, even the one after which the menu has replaced the course.
    std::string message() {
        platform::Object* line = engine().find("HintLine");
        const platform::Text* text = line ? line->getComponent<platform::Text>() : nullptr;
        return text ? text->text() : std::string{};
    }
    /// A saved run of another level, and some gems, that practice must leave alone.
    void keepSomethingToLose() {
        store().setInt(keys::resume, 1);
        store().setString(keys::resumeLevelName, "level3");
        store().setFloat(keys::runTime, 100.0f);
        store().setFloat(keys::checkpointX, 5.0f);
        store().setInt(keys::totalGems, 7);
        store().save();
    }
    void expectNothingLost() {
        EXPECT_EQ(store().getInt(keys::resume), 1) << "the saved run was disarmed";
        EXPECT_EQ(store().getString(keys::resumeLevelName), "level3");
        EXPECT_FLOAT_EQ(store().getFloat(keys::runTime), 100.0f);
        EXPECT_FLOAT_EQ(store().getFloat(keys::checkpointX), 5.0f) << "a checkpoint of practice saved over the run";
        EXPECT_EQ(store().getInt(keys::totalGems), 7) << "a practice gem counted";
        // These keys are formed as for a level, from the scene's name and a suffix such as time or
        // stars; practice must create none of them.
        for (const char* record : {"howtoplay", "howtoplaytime", "howtoplaystars", "howtoplayscore"}) {
            EXPECT_FALSE(store().hasKey(record)) << record;
        }
    }
    void openFromTheMenu() {
        load("level0");
        step(2);
        press({"HowToPlay"});
        step(2);
        ASSERT_EQ(engine().activeName(), "howtoplay") << "the menu's button did not open the course";
    }
};

TEST_F(HowToPlay, TheButtonOpensACourseWhoseHintsComeInTurnAndWhoseEndGoesBackToTheMenu) {
    keepSomethingToLose();
    openFromTheMenu();
    autopilot(true);
    std::vector<std::string> seen;
    const float dt = 1.0f / 60.0f;
    float seconds = 0.0f;
    // About 7200 steps of 1/60 second end the loop if the course never leaves, and the scene check
    // below then fails instead of the test hanging.
    for (; seconds < 120.0f && engine().activeName() == "howtoplay"; seconds += dt) {
        step(1, dt);
        const std::string line = message();
        // Only a change of line is kept: a hint that stays up for many frames is stored once, but
        // one that returns after another is stored again.
        if (!line.empty() && (seen.empty() || seen.back() != line)) seen.push_back(line);
    }
    EXPECT_EQ(engine().activeName(), "level0") << "the course's end did not lead back to the menu";
    EXPECT_GT(seconds, 25.0f) << "too short to teach anything";
    EXPECT_LT(seconds, 90.0f) << "more than a short course";
    const std::vector<std::string> expected = {"arrow keys", "gem", "crate", "board", "checkpoint box", "Red is deadly",
                                               "Back to the menu"};
    std::size_t next = 0;
    // Matches the expected words as a subsequence: other lines in between are skipped, and one
    // line advances the index by one at most. If "crate" never came, next would stay at 2 and the
    // failure would name it.
    for (const std::string& line : seen) {
        if (next < expected.size() && line.find(expected[next]) != std::string::npos) ++next;
    }
    std::string all;
    for (const std::string& line : seen) all += "\n  " + line;
    EXPECT_EQ(next, expected.size()) << "missing or out of order, from \"" << (next < expected.size() ? expected[next] : "")
                                     << "\" on; seen:" << all;
    expectNothingLost();
}

TEST_F(HowToPlay, AFallOnTheRedRisesTheBallAtTheCheckpointWithAHint) {
    keepSomethingToLose();
    openFromTheMenu();
    platform::Object* deadly = engine().find("Deadly01");
    platform::Object* box = engine().find("Resume01");
    ASSERT_NE(deadly, nullptr);
    ASSERT_NE(box, nullptr);
    const platform::Vec3 checkpoint = box->position();
    platform::Object& ball = object("aPlayer");
    // Through the checkpoint box, then onto the red.
    ball.setPosition(checkpoint);
    // The checkpoint has to notice the ball before the ball is moved on, since the rise is
    // expected at this box.
    step(10);
    ball.setPosition(deadly->position() + platform::Vec3{0.0f, 0.5f, 0.0f});
    std::string line;
    for (int frame = 0; frame < 120 && line.find("You rose") == std::string::npos; ++frame) {
        step(1);
        line = message();
    }
    EXPECT_NE(line.find("You rose"), std::string::npos) << "no hint after the rise; the line reads \"" << line << "\"";
    EXPECT_EQ(ball.getComponent<ball::OrvPlayer>()->deaths, 1);
    EXPECT_LT(platform::Vec3::distance(ball.position(), checkpoint), 1.5f) << "the ball did not rise at the checkpoint";
    expectNothingLost();
}

} // namespace
} // namespace tests
