// The game controller: flow state, device set-up, pause, fades and the per-frame input routing.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Sequence.h"
#include "platform/Ui.h"

#include <cstdint>
#include <map>
#include <string>

namespace ball {
class movement;
class OrvPlayer;
} // namespace ball

namespace controller {

/// The one controller of a scene, reached by every component through `Instance`. It is created
/// from the controller template by OrvUIStarter; its creation step runs in awake(), its
/// scene-start step in start(). Flow state: `gameState` is "Fade", "Playing" or "leveldone";
/// `paused` is independent of it. The ball is moved only while "Playing" and not paused.
class OrvUI final : public platform::Component {
public:
    enum class GameStateE { Menu = 0, InGameMenu = 1, Playing = 2 };

    /// The newest controller; nullptr once it is destroyed and no other exists.
    static OrvUI* Instance;

    static void describe(platform::FieldList<OrvUI>& f);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// Pauses or resumes: time scale 0 or 1, the remembered menu or the control panel shown.
    void PauseToggle();
    /// Clears `paused`, sets time scale 1 and starts FadeIN under the name "FadeIN".
    void StartFadeIN();
    /// The fade-in: 2 s of game time from opaque to clear, "Fade" until it ends, then "Playing".
    platform::Sequence FadeIN();
    /// The fade-out: 2 s of game time from clear to opaque, then "Playing".
    platform::Sequence FadeOUT();
    /// Starts the game-over blink: the panel is shown six times, hidden five, 1 s apart.
    void ShowGameOverScreen();
    /// Saves the run as quitting from a level does, when the device may end the game without a
    /// quit (a hidden browser page); nothing in the menu or once the level is done.
    void SaveRunOnLeave();
    /// The ball saves the run, then the application ends.
    void AppOver();
    /// The level caption of the current scene into `ingameleveltext`.
    void SetIngameLevelText();

    // Level selection and loading. Every load replaces the scene at the end of the frame.
    /// The level number 1..8 the menu chose.
    void SetLevelSelected(std::int32_t level);
    /// The difficulty 1..4 the menu chose; disarms the saved run ("resume" = 0, not saved), so a
    /// level started from the menu begins afresh.
    void SetDifficultySelected(std::int32_t diff);
    /// Loads the selected level at the selected difficulty when its unlock key holds 1; a
    /// difficulty outside 1..4 keeps the previous one's suffix. Easy levels 6 and 7 never load.
    void LoadLevelDiff();
    /// Loads the menu, scene number 0.
    void LoadLevel0();
    /// Opens the practice course (practiceSceneName).
    void HowToPlay();
    /// Loads `nxtLvltoLoad`, the scene the last completion chose.
    void LoadNextLevel();
    /// Deletes the saved run and loads the running scene again from its start.
    void ReplayLevel();
    /// In a level: resumes the paused game. In the menu: loads the saved run armed, or without
    /// one the furthest unlocked level of 1 to 5.
    void ResumeGame();
    /// Shows the level-list panel.
    void ShowLevelsMenu();

    /// Ends the level: stops the game, rates and records the run, unlocks what it opens,
    /// reports it to the games service, shows the completion panel, deletes the saved run.
    void LevelCompleted();
    /// Reports the current level's achievement and run time while a player is signed in.
    void LevelCompletedProcessAchievments();
    /// Shows the games service's achievements screen, signing the player in first when needed.
    void ShowAchievments();
    /// The same as ShowAchievments, under the second name scenes may bind.
    void ShowAchievents();

    // Possessions and settings, bound to the main, settings and shop panels; the ball adds gems.
    /// One more gem, stored and saved at once, shown in `gemText`.
    void AddGem();
    /// Ten more gems, the same way.
    void Add10Gem();
    /// Skin 1..4 (not checked): stored without a save; the ball recolours its lights at once.
    void ChangeBallColor(std::int32_t ballSelected);
    /// Control type 1..6 (not checked): stored and saved; the ball's inputs drop to 0. The
    /// matching control panel shows at the next resume or scene start.
    void SetControlType(std::int32_t control);
    /// Switches the frame-rate display on or off; the choice is stored ("showfps", not saved).
    void ToggleFPS();
    /// Graphics quality level `i`, applying expensive changes.
    void SetQ(std::int32_t i);
    /// Opens the game's app-store page (build configuration); both open the same page.
    void RateThisGame();
    void UpdateThisGame();
    /// Opens the privacy-policy page (build configuration).
    void OpenPrivacyPolicy();

    // Direction operations for the on-screen buttons of control types 1, 2 and 6.
    void MoveRight();
    void MoveRightN();
    void MoveLeft();
    void MoveLeftN();
    void MoveUp();
    void MoveUpN();
    void MoveDown();
    void MoveDownN();
    void CancelBothDirections();
    void MoveLeftUp();
    void MoveRightUp();
    void MoveRightDown();
    void MoveLeftDown();

    GameStateE GameStateEnum = GameStateE::Menu;
    std::map<std::string, std::string> android_achievments;
    std::map<std::string, std::string> android_leaderboards;
    std::int32_t totalGems = 0;
    std::int32_t activeShopBall = 0;
    std::string deviceID;
    bool showFPS = false;
    std::string gameState;
    bool paused = false;
    std::int32_t checkpoint = 0;
    std::string nxtLvltoLoad;
    std::int32_t levelSelected = 0;
    std::int32_t difficultySelected = 0;
    platform::Ref<ball::movement> movementScript;
    platform::ObjectRef lastMenu;
    std::int32_t controlType = 0;
    platform::ObjectRef control1canvas;
    platform::ObjectRef control2canvas;
    platform::ObjectRef control3canvas;
    platform::ObjectRef control4canvas;
    platform::ObjectRef control5canvas;
    platform::ObjectRef control6canvas;
    platform::ObjectRef pausecanvas;
    platform::ObjectRef settingscanvas;
    platform::ObjectRef levelcanvas;
    platform::ObjectRef leveldifficultycanvas;
    platform::ObjectRef mainmenucanvas;
    platform::ObjectRef shopmenucanvas;
    platform::ObjectRef gameover;
    platform::Ref<platform::Text> ingameleveltext;
    platform::Ref<platform::Text> gemText;
    platform::ObjectRef levelCompletedCanvas;
    platform::Ref<platform::Text> levelCompletedText;
    std::string leaderboard;
    std::string achievement;
    std::int32_t actLvlTime = 0;
    std::int32_t actLvlTimeGoogle = 0;
    std::int32_t actLvlStars = 0;
    std::string actLvlStarsStr;
    std::int32_t score = 0;
    std::string klic;
    std::string klicPopis;
    std::string levelUnlocked;
    platform::Ref<platform::Text> loadingPanel;
    platform::Ref<ball::OrvPlayer> OrvPlayerScript;
    platform::Ref<platform::Image> faderPanel;

    /// The run time in whole seconds: this scene's play plus the time the ball carried over.
    std::int32_t runSeconds();

private:
    void setUpDisplay();
    void addGems(std::int32_t count);
    void readStore();
    void findBall();
    platform::Sequence GameOverBlink();
    /// The control panel of a control type, or nullptr for a type outside 1..6.
    platform::Object* controlPanel(std::int32_t type) const;
    void hideControlPanels();
    void copyJoystickAxes();
    void resetBallForces();
    void takeFaderPanel();
    void setFaderAlpha(float alpha);
    void setDirection(float horizontal, float vertical);
    void setHorizontal(float horizontal);
    void setVertical(float vertical);
    void stopForCompletion();
    void writeRecords(const std::string& level);
    void writeUnlocks(const std::string& level);
    void fillGamesMaps();
};

} // namespace controller
