// The controller on the build's scenes: device set-up, panels, Back key, pause, fades, game over.
#include "ball/movement.h"
#include "controller/OrvUI.h"
#include "platform/World.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace tests {
namespace {

using controller::OrvUI;

// Plays the controller in the game's own scenes and checks what a player would see. The tests load
// a scene, usually pass its fade-in with playLevel, then press Back, call controller operations or
// let game time run, and read the panels, the flow state, the time scale and the ball. Most timing
// rests on the two-second fade, during which gameState is "Fade" and Back does nothing. Device
// reports and stored settings are put in place before the load that uses them.
class OrvUITest : public GameFixture {
protected:
    // A level scene after its fade-in, in normal play.
    void playLevel() {
        // The fade-in lasts 2 seconds of game time, so 2.1 seconds pass its end with a small
        // margin.
        load("level1e");
        advance(2.1);
        // A failed ASSERT leaves only this helper; the calling test carries on, so its later
        // failures may stem from here.
        ASSERT_EQ(ui().gameState, "Playing");
    }
    // The extra step runs a frame, so the controller has acted on the press before the test looks.
    void pressBack() {
        input().pressBack();
        step();
    }
    // The order matters: the panel at index i belongs to control type i + 1, and
    // shownControlPanels derives its digits from that.
    std::array<platform::Object*, 6> controlPanels() {
        OrvUI& c = ui();
        return {c.control1canvas.get(), c.control2canvas.get(), c.control3canvas.get(),
                c.control4canvas.get(), c.control5canvas.get(), c.control6canvas.get()};
    }
    // Which control panels are shown, as "1" ... "6" joined, "" for none.
    std::string shownControlPanels() {
        std::string shown;
        const auto panels = controlPanels();
        for (std::size_t i = 0; i < panels.size(); ++i) {
            if (panels[i]->activeSelf()) shown += std::to_string(i + 1);
        }
        return shown;
    }
    float faderAlpha() { return ui().faderPanel->color().a; }
    // A scene with the ball has to be loaded first, since the component pointer is dereferenced
    // without a check.
    ball::movement& ballMovement() { return *object("aPlayer").getComponent<ball::movement>(); }
};

TEST_F(OrvUITest, SetsUpTheDisplayFromWhatTheDeviceReports) {
    struct Row {
        const char* device;
        platform::RefreshRate rate;
        int memoryMB;
        int frameRate;
        int quality;
    };
    // 60000/1001 is about 59.94 and must give 59, so the fraction is cut off and not rounded.
    // Exactly 500 MB gives quality 0 and 501 MB gives 1, so the limit itself belongs to the lower
    // side.
    const Row rows[] = {{"60 Hz, 1024 MB", {60, 1}, 1024, 60, 1},
                        {"59.94 Hz, 400 MB", {60000, 1001}, 400, 59, 0},
                        {"120 Hz, exactly 500 MB", {120, 1}, 500, 120, 0},
                        {"90 Hz, 501 MB", {90, 1}, 501, 90, 1}};
    for (const Row& r : rows) {
        relaunch();
        // The report has to precede the load, because the display is set up while the scene loads.
        display().report(r.rate, r.memoryMB);
        load("level0");
        EXPECT_EQ(display().vSyncCount(), 1) << r.device;
        EXPECT_EQ(display().targetFrameRate(), r.frameRate) << r.device;
        EXPECT_EQ(display().qualityLevel(), r.quality) << r.device;
        EXPECT_EQ(display().expensiveChangesApplied(), r.quality == 1) << r.device;
        EXPECT_EQ(display().sleepTimeout(), platform::Display::neverSleep) << r.device;
    }
}

TEST_F(OrvUITest, ThePlayersQualityChoiceOutlastsSceneLoadsWhateverTheMemory) {
    struct Row {
        const char* device;
        int memoryMB;
        int chosen;
    };
    // The first two rows choose something other than the memory alone would give, which is 1 for
    // 1024 MB and 0 for 256 MB. A scene load that applied the device's default again would
    // therefore fail them.
    const Row rows[] = {{"1024 MB, chose Low", 1024, 0}, {"256 MB, chose High", 256, 2}, {"501 MB, chose Medium", 501, 1}};
    for (const Row& r : rows) {
        relaunch();
        display().report({60, 1}, r.memoryMB);
        load("level0");
        ui().SetQ(r.chosen);
        load("level1");
        EXPECT_EQ(display().qualityLevel(), r.chosen) << r.device;
        EXPECT_EQ(store().getInt("quality"), r.chosen) << r.device;
        // After a relaunch only the stored value can carry the choice, so this part fails if the
        // quality was merely kept in memory.
        relaunch();
        display().report({60, 1}, r.memoryMB);
        load("level1");
        EXPECT_EQ(display().qualityLevel(), r.chosen) << r.device << ", after a relaunch";
    }
}

TEST_F(OrvUITest, ALevelShowsOnlyThePanelOfItsControlType) {
    // Types 1 to 6 each have a panel. Other numbers, here 0, 7 and -1, must show none instead of
    // falling back to a default panel.
    const std::pair<std::int32_t, const char*> rows[] = {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"},
                                                         {6, "6"}, {0, ""},  {7, ""},  {-1, ""}};
    for (const auto& [type, shown] : rows) {
        store().setInt("controlType", type);
        load("level1e");
        step();
        EXPECT_EQ(shownControlPanels(), shown) << "control type " << type;
    }
}

TEST_F(OrvUITest, TheMenuShowsTheMainMenuAndNoControlPanel) {
    // A valid type is stored on purpose, so the missing panel is due to the menu scene and not to
    // the type.
    store().setInt("controlType", 2);
    load("level0");
    step();
    EXPECT_EQ(shownControlPanels(), "");
    EXPECT_TRUE(ui().mainmenucanvas->activeSelf());
    EXPECT_FALSE(ui().pausecanvas->activeSelf());
    EXPECT_EQ(ui().ingameleveltext->text(), "");
}

TEST_F(OrvUITest, ALevelNamesItselfInTheCaption) {
    load("level1e");
    EXPECT_EQ(ui().ingameleveltext->text(), "Level 1 - difficulty (easy)");
    EXPECT_FALSE(ui().mainmenucanvas->activeSelf());
}

TEST_F(OrvUITest, BackIsIgnoredDuringAFadeOnTheCompletionPanelAndInTheMenu) {
    struct Row {
        const char* when;
        std::function<void()> reach;
    };
    const Row rows[] = {
        {"during the fade-in", [&] {
             load("level1e");
             step(10);
         }},
        {"on the completion panel", [&] {
             playLevel();
             // No run is finished here: the state name alone has to be enough to block Back.
             ui().gameState = "leveldone";
         }},
        {"in the menu", [&] {
             load("level0");
             advance(2.1);
         }},
    };
    for (const Row& r : rows) {
        r.reach();
        // The state differs from row to row, so it is noted before the press and must be the same
        // after it.
        const std::string state = ui().gameState;
        pressBack();
        EXPECT_FALSE(ui().paused) << r.when;
        EXPECT_EQ(engine().time().timeScale(), 1.0f) << r.when;
        EXPECT_FALSE(ui().pausecanvas->activeSelf()) << r.when;
        EXPECT_EQ(ui().gameState, state) << r.when;
    }
}

// The same key works both ways. Pausing stops time, hides the control panel and shows lastMenu;
// resuming starts time again, hides the menu and brings back the panel of the control type.
TEST_F(OrvUITest, BackPausesAndResumesALevel) {
    playLevel();
    ASSERT_EQ(shownControlPanels(), "1");
    pressBack();
    EXPECT_TRUE(ui().paused);
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    EXPECT_TRUE(ui().pausecanvas->activeSelf()) << "the first pause shows the scene's lastMenu";
    EXPECT_EQ(shownControlPanels(), "");
    EXPECT_EQ(ui().gameState, "Playing") << "pausing keeps the flow state";
    pressBack();
    EXPECT_FALSE(ui().paused);
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_FALSE(ui().pausecanvas->activeSelf());
    EXPECT_EQ(shownControlPanels(), "1");
}

TEST_F(OrvUITest, PausingHidesTheShop) {
    playLevel();
    ui().shopmenucanvas->setActive(true);
    pressBack();
    EXPECT_FALSE(ui().shopmenucanvas->activeSelf());
}

TEST_F(OrvUITest, ThePanelOpenAtResumeIsTheOneTheNextPauseShows) {
    playLevel();
    pressBack();
    // The pause menu's settings button.
    ui().pausecanvas->setActive(false);
    ui().settingscanvas->setActive(true);
    // Text is put here to show that resuming clears it.
    ui().loadingPanel->setText("Loading ...");
    // Resuming looks for the panel that is open, hides it and keeps it in lastMenu, which is where
    // the next pause gets its panel.
    pressBack();
    EXPECT_FALSE(ui().settingscanvas->activeSelf());
    EXPECT_EQ(ui().lastMenu, ui().settingscanvas);
    EXPECT_EQ(ui().loadingPanel->text(), "");
    pressBack();
    EXPECT_TRUE(ui().settingscanvas->activeSelf());
    EXPECT_FALSE(ui().pausecanvas->activeSelf());
}

TEST_F(OrvUITest, AnOpenLevelListMakesTheMainMenuTheNextPausePanel) {
    playLevel();
    pressBack();
    // Settings and level list are open together to test which one decides. Settings alone would
    // become lastMenu, as in the test before; with the level list open it is the main menu,
    // although that panel is not showing.
    ui().settingscanvas->setActive(true);
    ui().levelcanvas->setActive(true);
    ui().leveldifficultycanvas->setActive(true);
    pressBack();
    EXPECT_EQ(ui().lastMenu, ui().mainmenucanvas) << "the level list is tested after the settings and wins";
    for (platform::Object* panel : {ui().settingscanvas.get(), ui().levelcanvas.get(), ui().mainmenucanvas.get(),
                                    ui().leveldifficultycanvas.get()}) {
        EXPECT_FALSE(panel->activeSelf()) << panel->name();
    }
}

TEST_F(OrvUITest, ResumingInTheMenuLeavesThePanelsAlone) {
    load("level0");
    advance(2.1);
    // PauseToggle is called directly because the Back key does nothing in the menu.
    ui().PauseToggle();
    EXPECT_TRUE(ui().pausecanvas->activeSelf());
    ui().PauseToggle();
    EXPECT_FALSE(ui().paused);
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    // In the menu scene resuming only restores time: the pause panel stays open and lastMenu keeps
    // its value.
    EXPECT_TRUE(ui().pausecanvas->activeSelf());
    EXPECT_EQ(ui().lastMenu, ui().pausecanvas);
}

TEST_F(OrvUITest, TheFadeInTakesTwoSecondsOfGameTime) {
    load("level1e");
    EXPECT_EQ(ui().gameState, "Fade");
    EXPECT_FALSE(ui().paused);
    EXPECT_TRUE(ui().faderPanel->enabled());
    advance(1.0);
    // Half of the two seconds leaves half the darkness. The tolerance allows for the time falling
    // between two frames.
    EXPECT_NEAR(faderAlpha(), 0.5f, 0.01f);
    advance(0.9);
    EXPECT_EQ(ui().gameState, "Fade");
    EXPECT_GT(faderAlpha(), 0.0f);
    // The steps add up to 1.9 seconds before this call, still fading, and 2.05 after it, just past
    // the end.
    advance(0.15);
    EXPECT_EQ(ui().gameState, "Playing");
    EXPECT_FALSE(ui().faderPanel->enabled());
    EXPECT_EQ(flowState(), "Playing");
}

TEST_F(OrvUITest, TheFadeInDoesNotMoveWhileTimeStands) {
    load("level1e");
    advance(0.5);
    const float alpha = faderAlpha();
    engine().time().setTimeScale(0.0f);
    advance(5.0);
    EXPECT_EQ(faderAlpha(), alpha);
    EXPECT_EQ(ui().gameState, "Fade");
    engine().time().setTimeScale(1.0f);
    // With the 0.5 seconds before the stop this makes 2.05 seconds of game time. The 5 seconds in
    // between must not count, or the fade would have ended during them.
    advance(1.55);
    EXPECT_EQ(ui().gameState, "Playing");
}

TEST_F(OrvUITest, TheFadeInEndsWithTheBallStopped) {
    load("level1e");
    advance(1.5);
    platform::RigidBody* body = object("aPlayer").getComponent<platform::RigidBody>();
    // The ball is set moving in the middle of the fade, so a standstill afterwards has to come
    // from the fade's end.
    body->setVelocity({3.0f, 0.0f, 2.0f});
    body->setAngularVelocity({0.0f, 4.0f, 0.0f});
    // Single steps stop at the first frame after the state changes, before the physics has time to
    // move the ball again. The cap of 60 frames keeps a fade that never ends from hanging the
    // test.
    for (int frame = 0; frame < 60 && ui().gameState == "Fade"; ++frame) step();
    ASSERT_EQ(ui().gameState, "Playing");
    EXPECT_EQ(body->velocity(), platform::Vec3{});
    EXPECT_EQ(body->angularVelocity(), platform::Vec3{});
}

TEST_F(OrvUITest, TheFadeOutDarkensTheFaderOverTwoSeconds) {
    playLevel();
    ui().startSequence("FadeOUT", ui().FadeOUT());
    // The state changes as soon as the sequence is started, without waiting for a frame.
    EXPECT_EQ(ui().gameState, "Fade");
    advance(1.0);
    EXPECT_NEAR(faderAlpha(), 0.5f, 0.01f);
    EXPECT_EQ(ui().gameState, "Fade");
    advance(1.05);
    EXPECT_EQ(ui().gameState, "Playing");
    // The last frame may carry the alpha past 1, so only the lower bound is checked.
    EXPECT_GE(faderAlpha(), 1.0f);
}

TEST_F(OrvUITest, GameOverBlinksForTenSecondsAndEndsShown) {
    playLevel();
    ui().ShowGameOverScreen();
    EXPECT_EQ(ui().GameStateEnum, OrvUI::GameStateE::InGameMenu);
    double at = 0.0;
    // The screen is shown in the first second, hidden in the second, and so on for ten seconds,
    // after which it stays. The samples lie in the middle of each second, so a frame more or less
    // cannot move one across a change.
    for (const auto& [time, shown] : std::vector<std::pair<double, bool>>{
             {0.5, true}, {1.5, false}, {2.5, true}, {3.5, false}, {4.5, true}, {5.5, false},
             {6.5, true}, {7.5, false}, {8.5, true}, {9.5, false}, {10.5, true}, {20.0, true}}) {
        // The rows hold times since the start, so only the difference is advanced: from 0.5 to 1.5
        // that is one second.
        advance(time - at);
        at = time;
        EXPECT_EQ(ui().gameover->activeSelf(), shown) << "at " << time << " s";
    }
    // Game over changes GameStateEnum but leaves the flow state, the pause flag and the time scale
    // as in normal play.
    EXPECT_EQ(ui().gameState, "Playing");
    EXPECT_FALSE(ui().paused);
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

TEST_F(OrvUITest, GameOverStopsBlinkingWhilePaused) {
    playLevel();
    ui().ShowGameOverScreen();
    advance(0.5);
    pressBack();
    // Five seconds would cover several blinks if the blinking ran on real time. While paused they
    // count for nothing, so the first shown second is still running afterwards.
    advance(5.0);
    EXPECT_TRUE(ui().gameover->activeSelf());
    pressBack();
    advance(0.3);
    EXPECT_TRUE(ui().gameover->activeSelf()) << "0.8 s of game time have passed";
    advance(0.4);
    EXPECT_FALSE(ui().gameover->activeSelf()) << "1.2 s of game time have passed";
}

TEST_F(OrvUITest, AppOverEndsTheApplication) {
    playLevel();
    ui().AppOver();
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(OrvUITest, DirectionOperationsSetTheirOwnAxis) {
    struct Row {
        const char* name;
        void (OrvUI::*operation)();
        float horizontal;
        float vertical;
    };
    // Both axes are set to 0.5 before each call, so 0.5 in a row means that the operation must
    // leave that axis alone. MoveRight, for example, sets only the horizontal one, and MoveRightN
    // returns just that one to 0.
    const Row rows[] = {{"MoveRight", &OrvUI::MoveRight, 1, 0.5f},
                        {"MoveRightN", &OrvUI::MoveRightN, 0, 0.5f},
                        {"MoveLeft", &OrvUI::MoveLeft, -1, 0.5f},
                        {"MoveLeftN", &OrvUI::MoveLeftN, 0, 0.5f},
                        {"MoveUp", &OrvUI::MoveUp, 0.5f, 1},
                        {"MoveUpN", &OrvUI::MoveUpN, 0.5f, 0},
                        {"MoveDown", &OrvUI::MoveDown, 0.5f, -1},
                        {"MoveDownN", &OrvUI::MoveDownN, 0.5f, 0},
                        {"CancelBothDirections", &OrvUI::CancelBothDirections, 0, 0},
                        {"MoveLeftUp", &OrvUI::MoveLeftUp, -1, 1},
                        {"MoveRightUp", &OrvUI::MoveRightUp, 1, 1},
                        {"MoveRightDown", &OrvUI::MoveRightDown, 1, -1},
                        {"MoveLeftDown", &OrvUI::MoveLeftDown, -1, -1}};
    load("level1e");
    ball::movement& ball = ballMovement();
    for (const Row& r : rows) {
        ball.moveHorizontal = 0.5f;
        ball.moveVertical = 0.5f;
        (ui().*r.operation)();
        // No frame is run between the call and this check, so the operation has to write to the
        // ball directly.
        EXPECT_EQ(ball.moveHorizontal, r.horizontal) << r.name;
        EXPECT_EQ(ball.moveVertical, r.vertical) << r.name;
    }
}

TEST_F(OrvUITest, JoystickAxesReachTheBallForControlTypesThreeAndFive) {
    struct Row {
        std::int32_t type;
        float horizontal;
        float vertical;
    };
    // Type 3 copies Horizontal and Vertical, type 5 copies Horizontal2 and Vertical2. The 9 is put
    // on the ball before each step and matches no axis, so finding it again for types 1 and 4
    // shows that nothing was copied.
    const Row rows[] = {{3, 0.25f, -0.75f}, {5, -0.5f, 1.0f}, {1, 9.0f, 9.0f}, {4, 9.0f, 9.0f}};
    input().setAxis("Horizontal", 0.25f);
    input().setAxis("Vertical", -0.75f);
    input().setAxis("Horizontal2", -0.5f);
    input().setAxis("Vertical2", 1.0f);
    playLevel();
    pressBack();
    ASSERT_TRUE(ui().paused) << "the axes are copied while paused too";
    for (const Row& r : rows) {
        // The field is set directly, because SetControlType would also save the type and zero the
        // ball's inputs.
        ui().controlType = r.type;
        ballMovement().moveHorizontal = 9.0f;
        ballMovement().moveVertical = 9.0f;
        step();
        EXPECT_EQ(ballMovement().moveHorizontal, r.horizontal) << "control type " << r.type;
        EXPECT_EQ(ballMovement().moveVertical, r.vertical) << "control type " << r.type;
    }
}

} // namespace
} // namespace tests
