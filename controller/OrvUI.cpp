// The game controller: flow state, device set-up, pause, fades and the per-frame input routing.
#include "controller/OrvUI.h"

#include "ball/OrvPlayer.h"
#include "ball/movement.h"
#include "controller/EffectsVolume.h"
#include "controller/FirstStart.h"
#include "controller/LevelIdentity.h"
#include "controller/StoreKeys.h"
#include "controller/StoredRecords.h"
#include "platform/World.h"

#include <array>

namespace controller {

// Brings a scene's controller up in awake(): display, stored settings, the ball, then the fade-in.
// The fade resets the ball found just before, and start() picks its panel from the control type
// read there. After that update() feeds joystick axes to the ball and turns the back button into
// PauseToggle(). Pausing and fading meet in the time scale, because the fades count game time,
// while `gameState` decides whether the back button counts. Scene objects are held as references
// and tested at use, so a missing panel or ball makes a step do nothing.
OrvUI* OrvUI::Instance = nullptr;

namespace {

// Scene number of the menu, where there is no run to pause or save. LoadLevel0() loads the same
// number as a literal, so the two must change together.
constexpr int menuSceneIndex = 0;
// Devices with more graphics memory than this (MB) run the higher quality level.
constexpr int qualityMemoryMB = 500;
constexpr int higherQualityLevel = 1;
// Opacity change per second of the fades: 2 s from one end to the other.
constexpr float fadePerSecond = 0.5f;
constexpr int gameOverShows = 6;
constexpr float gameOverBlinkSeconds = 1.0f;

// An empty reference is skipped, so a scene may leave panels unbound.
void setShown(const platform::ObjectRef& panel, bool shown) {
    if (platform::Object* p = panel.get()) p->setActive(shown);
}

// The panel's own flag: a panel nested in one that was just hidden still counts as open.
bool isShown(const platform::ObjectRef& panel) {
    const platform::Object* p = panel.get();
    return p && p->activeSelf();
}

} // namespace

// Scene bindings reach the controller by these strings, odd spellings included, so renaming one
// here cuts the bindings that use it. Run state such as `gameState` and `paused` is left out of
// the list.
void OrvUI::describe(platform::FieldList<OrvUI>& f) {
    f.field("totalGems", &OrvUI::totalGems)
        .field("activeShopBall", &OrvUI::activeShopBall)
        .field("lastMenu", &OrvUI::lastMenu)
        .field("control1canvas", &OrvUI::control1canvas)
        .field("control2canvas", &OrvUI::control2canvas)
        .field("control3canvas", &OrvUI::control3canvas)
        .field("control4canvas", &OrvUI::control4canvas)
        .field("control5canvas", &OrvUI::control5canvas)
        .field("control6canvas", &OrvUI::control6canvas)
        .field("pausecanvas", &OrvUI::pausecanvas)
        .field("settingscanvas", &OrvUI::settingscanvas)
        .field("levelcanvas", &OrvUI::levelcanvas)
        .field("leveldifficultycanvas", &OrvUI::leveldifficultycanvas)
        .field("mainmenucanvas", &OrvUI::mainmenucanvas)
        .field("shopmenucanvas", &OrvUI::shopmenucanvas)
        .field("gameover", &OrvUI::gameover)
        .field("ingameleveltext", &OrvUI::ingameleveltext)
        .field("gemText", &OrvUI::gemText)
        .field("levelCompletedCanvas", &OrvUI::levelCompletedCanvas)
        .field("levelCompletedText", &OrvUI::levelCompletedText)
        .operation("MoveRight", &OrvUI::MoveRight)
        .operation("MoveRightN", &OrvUI::MoveRightN)
        .operation("MoveLeft", &OrvUI::MoveLeft)
        .operation("MoveLeftN", &OrvUI::MoveLeftN)
        .operation("MoveUp", &OrvUI::MoveUp)
        .operation("MoveUpN", &OrvUI::MoveUpN)
        .operation("MoveDown", &OrvUI::MoveDown)
        .operation("MoveDownN", &OrvUI::MoveDownN)
        .operation("CancelBothDirections", &OrvUI::CancelBothDirections)
        .operation("MoveLeftUp", &OrvUI::MoveLeftUp)
        .operation("MoveRightUp", &OrvUI::MoveRightUp)
        .operation("MoveRightDown", &OrvUI::MoveRightDown)
        .operation("MoveLeftDown", &OrvUI::MoveLeftDown)
        .operation("LoadLevelDiff", &OrvUI::LoadLevelDiff)
        .operation("LoadLevel0", &OrvUI::LoadLevel0)
        .operation("HowToPlay", &OrvUI::HowToPlay)
        .operation("LoadNextLevel", &OrvUI::LoadNextLevel)
        .operation("ReplayLevel", &OrvUI::ReplayLevel)
        .operation("ResumeGame", &OrvUI::ResumeGame)
        .operation("ShowLevelsMenu", &OrvUI::ShowLevelsMenu)
        .operation("ShowAchievments", &OrvUI::ShowAchievments)
        .operation("ShowAchievents", &OrvUI::ShowAchievents)
        .operation("SetLevelSelected", &OrvUI::SetLevelSelected)
        .operation("SetDifficultySelected", &OrvUI::SetDifficultySelected)
        .operation("PauseToggle", &OrvUI::PauseToggle)
        .operation("AppOver", &OrvUI::AppOver)
        .operation("AddGem", &OrvUI::AddGem)
        .operation("Add10Gem", &OrvUI::Add10Gem)
        .operation("ChangeBallColor", &OrvUI::ChangeBallColor)
        .operation("SetControlType", &OrvUI::SetControlType)
        .operation("ToggleFPS", &OrvUI::ToggleFPS)
        .operation("SetQ", &OrvUI::SetQ)
        .operation("RateThisGame", &OrvUI::RateThisGame)
        .operation("UpdateThisGame", &OrvUI::UpdateThisGame)
        .operation("OpenPrivacyPolicy", &OrvUI::OpenPrivacyPolicy);
}

void OrvUI::awake() {
    // The latest controller to wake takes over, even if an older one still exists; onDestroy() is
    // written to match.
    Instance = this;
    setUpDisplay();
    readStore();
    // A stored choice wins over the memory test. Asking for the key, not its value, lets a stored
    // level 0 count as a choice too. With no key and 500 MB or less, the quality level stays as it
    // was.
    if (world().store().hasKey(keys::quality)) {
        world().display().setQualityLevel(world().store().getInt(keys::quality), true);
    } else if (world().display().graphicsMemoryMB() > qualityMemoryMB) {
        world().display().setQualityLevel(higherQualityLevel, true);
    }
    // Must come before StartFadeIN(), because FadeIN() resets the ball's forces through the
    // reference found here.
    findBall();
    SetIngameLevelText();
    world().display().setSleepTimeout(platform::Display::neverSleep);
    StartFadeIN();
    if (world().scenes().activeIndex() == menuSceneIndex) {
        setShown(mainmenucanvas, true);
        setShown(pausecanvas, false);
    }
}

void OrvUI::setUpDisplay() {
    platform::Display& display = world().display();
    display.setVSyncCount(1);
    const platform::RefreshRate rate = display.refreshRate();
    // The rate is a fraction and the cast drops the remainder: 60000/1001 gives 59. A zero
    // denominator leaves the target frame rate untouched.
    if (rate.denominator > 0) display.setTargetFrameRate(static_cast<int>(rate.numerator / rate.denominator));
}

void OrvUI::readStore() {
    platform::Store& store = world().store();
    // The current value, which the scene may have bound, serves as the fallback when nothing is
    // stored.
    activeShopBall = store.getInt(keys::activeShopBall, activeShopBall);
    showFPS = store.getInt(keys::showFps) == 1;
    world().sound().setEffectsVolume(storedEffectsVolume(store));
    const StartupValues defaults = applyFirstStartDefaults(store, world().random(), world().log());
    deviceID = defaults.deviceID;
    controlType = defaults.controlType;
    // Without a usable stored count, `totalGems` keeps its bound value and the gem text is not
    // rewritten.
    if (const std::optional<std::int32_t> gems = storedGems(store)) {
        totalGems = *gems;
        if (platform::Text* text = gemText.get()) text->setText(std::to_string(totalGems));
    }
}

void OrvUI::findBall() {
    platform::Object* ball = world().find("aPlayer");
    // The two components are looked up separately: if one is missing the error is logged, but the
    // other still works, as the methods that use them test each reference on its own.
    movementScript = ball ? ball->getComponent<ball::movement>() : nullptr;
    OrvPlayerScript = ball ? ball->getComponent<ball::OrvPlayer>() : nullptr;
    if (!movementScript || !OrvPlayerScript) {
        world().log().error("OrvUI: the scene has no object \"aPlayer\" with movement and OrvPlayer");
    }
    platform::Object* loading = world().find("LoadingLevel");
    loadingPanel = loading ? loading->getComponent<platform::Text>() : nullptr;
}

void OrvUI::start() {
    // Hiding comes first because the scene may start with several panels active; in the menu none
    // is shown again.
    hideControlPanels();
    if (world().scenes().activeIndex() == menuSceneIndex) return;
    if (platform::Object* panel = controlPanel(controlType)) panel->setActive(true);
}

void OrvUI::update() {
    copyJoystickAxes();
    // LevelCompleted() leaves `paused` true, so a back press after it would toggle to false and
    // set the clock running behind the completion panel. The "Fade" test likewise keeps the back
    // button from stopping a fade midway.
    if (world().input().backPressed() && gameState != "leveldone" && gameState != "Fade" &&
        world().scenes().activeIndex() != menuSceneIndex) {
        PauseToggle();
    }
}

void OrvUI::onDestroy() {
    // The next controller may have woken before this one goes; clearing without the test would
    // wipe out the newer one's entry.
    if (Instance == this) Instance = nullptr;
}

platform::Object* OrvUI::controlPanel(std::int32_t type) const {
    const std::array<const platform::ObjectRef*, 6> panels = {&control1canvas, &control2canvas, &control3canvas,
                                                              &control4canvas, &control5canvas, &control6canvas};
    // Types count from 1 and the array from 0, so type 1 reads index 0 and type 6 index 5. The
    // initial type 0 yields nullptr, as does a panel that is not bound.
    if (type < 1 || type > 6) return nullptr;
    return panels[static_cast<std::size_t>(type - 1)]->get();
}

void OrvUI::hideControlPanels() {
    // Goes through all six, not just the current type's, because `controlType` may have changed
    // since its panel was shown.
    for (std::int32_t type = 1; type <= 6; ++type) {
        if (platform::Object* panel = controlPanel(type)) panel->setActive(false);
    }
}

void OrvUI::copyJoystickAxes() {
    ball::movement* ball = movementScript.get();
    if (!ball) return;
    const platform::Input& input = world().input();
    // Types 3 and 5 each read their own pair of axes. For the other types nothing may be copied:
    // the on-screen buttons set the direction once per press, and a per-frame copy would overwrite
    // it.
    if (controlType == 3) {
        ball->moveHorizontal = input.axisRaw("Horizontal");
        ball->moveVertical = input.axisRaw("Vertical");
    }
    if (controlType == 5) {
        ball->moveHorizontal = input.axisRaw("Horizontal2");
        ball->moveVertical = input.axisRaw("Vertical2");
    }
}

void OrvUI::PauseToggle() {
    paused = !paused;
    world().time().setTimeScale(paused ? 0.0f : 1.0f);
    if (paused) {
        // The menu that was open at the last resume comes back, as chosen in the resume branch
        // below.
        setShown(lastMenu, true);
        hideControlPanels();
        setShown(shopmenucanvas, false);
        return;
    }
    // In the menu scene a resume ends with the flag and the time scale; the panels there must stay
    // as they are.
    if (world().scenes().activeIndex() == menuSceneIndex) return;
    setShown(lastMenu, false);
    if (platform::Object* panel = controlPanel(controlType)) panel->setActive(true);
    // This has to run before the loop below hides the panels. It reads each panel's own flag
    // because `lastMenu`, hidden just above, may contain them. If both are open the later test
    // wins, and the next pause shows the main menu.
    if (isShown(settingscanvas)) lastMenu = settingscanvas;
    if (isShown(levelcanvas)) lastMenu = mainmenucanvas;
    for (const platform::ObjectRef* panel :
         {&settingscanvas, &levelcanvas, &mainmenucanvas, &leveldifficultycanvas, &shopmenucanvas}) {
        setShown(*panel, false);
    }
    if (platform::Text* text = loadingPanel.get()) text->setText("");
}

void OrvUI::StartFadeIN() {
    paused = false;
    // LevelCompleted() and a pause set the scale to 0, at which the game-time fade would make no
    // progress and `gameState` would stay "Fade".
    world().time().setTimeScale(1.0f);
    startSequence("FadeIN", FadeIN());
}

platform::Sequence OrvUI::FadeIN() {
    gameState = "Fade";
    resetBallForces();
    takeFaderPanel();
    if (platform::Image* image = faderPanel.get()) image->setEnabled(true);
    float alpha = 1.0f;
    // Each frame takes off half its length in seconds: at 60 frames per second about 0.0083, so
    // some 120 frames. The last step may pass slightly below 0, after which the image is switched
    // off. Without a fader image the loop still runs its full time, so play starts equally late.
    while (alpha > 0.0f) {
        alpha -= fadePerSecond * world().time().deltaTime();
        setFaderAlpha(alpha);
        co_await platform::NextFrame{};
    }
    if (platform::Image* image = faderPanel.get()) image->setEnabled(false);
    resetBallForces();
    // Set last, after the forces are reset again, so the ball enters "Playing" without any force
    // gathered during the fade.
    gameState = "Playing";
}

platform::Sequence OrvUI::FadeOUT() {
    gameState = "Fade";
    takeFaderPanel();
    float alpha = 0.0f;
    // Rises by the same step as FadeIN() falls; the last value may pass slightly above 1.
    while (alpha < 1.0f) {
        alpha += fadePerSecond * world().time().deltaTime();
        setFaderAlpha(alpha);
        co_await platform::NextFrame{};
    }
    gameState = "Playing";
}

void OrvUI::ShowGameOverScreen() { startSequence("GameOverBlink", GameOverBlink()); }

platform::Sequence OrvUI::GameOverBlink() {
    GameStateEnum = GameStateE::InGameMenu;
    setShown(gameover, true);
    // Counting starts at 1 because the panel is already shown once above. The five rounds each
    // hide and show it, so it ends visible after ten waits of one second.
    for (int shown = 1; shown < gameOverShows; ++shown) {
        co_await platform::WaitSeconds{gameOverBlinkSeconds};
        setShown(gameover, false);
        co_await platform::WaitSeconds{gameOverBlinkSeconds};
        setShown(gameover, true);
    }
}

void OrvUI::AppOver() {
    // The save must come before the quit. A scene without a ball has nothing to save and still
    // quits.
    if (ball::OrvPlayer* player = OrvPlayerScript.get()) player->SaveLevelProgress();
    world().system().quit();
}

void OrvUI::SaveRunOnLeave() {
    // LevelCompleted() deletes the saved run; saving again after it would offer a finished level
    // for resuming.
    if (world().scenes().activeIndex() == menuSceneIndex || gameState == "leveldone") return;
    if (ball::OrvPlayer* player = OrvPlayerScript.get()) player->SaveLevelProgress();
}

void OrvUI::SetIngameLevelText() {
    if (platform::Text* text = ingameleveltext.get()) text->setText(ingameCaption(world().scenes().activeName()));
}

void OrvUI::resetBallForces() {
    if (ball::OrvPlayer* player = OrvPlayerScript.get()) player->ResetForces();
}

void OrvUI::takeFaderPanel() {
    // Looked up anew for each fade. When the object is missing the reference is cleared, and
    // setFaderAlpha() then does nothing.
    platform::Object* fader = world().find("FaderPanel");
    faderPanel = fader ? fader->getComponent<platform::Image>() : nullptr;
}

void OrvUI::setFaderAlpha(float alpha) {
    platform::Image* image = faderPanel.get();
    if (!image) return;
    // Reads the colour back first so that the panel keeps its tint and just the opacity changes.
    platform::Color colour = image->color();
    colour.a = alpha;
    image->setColor(colour);
}

void OrvUI::setDirection(float horizontal, float vertical) {
    setHorizontal(horizontal);
    setVertical(vertical);
}

// Each axis is written alone, so pressing or releasing a horizontal button leaves the vertical
// direction as it was.
void OrvUI::setHorizontal(float horizontal) {
    if (ball::movement* ball = movementScript.get()) ball->moveHorizontal = horizontal;
}

void OrvUI::setVertical(float vertical) {
    if (ball::movement* ball = movementScript.get()) ball->moveVertical = vertical;
}

void OrvUI::MoveRight() { setHorizontal(1.0f); }
// Zeroes the axis whichever button set it: after right, then left, releasing either one stops the
// horizontal input.
void OrvUI::MoveRightN() { setHorizontal(0.0f); }
void OrvUI::MoveLeft() { setHorizontal(-1.0f); }
void OrvUI::MoveLeftN() { setHorizontal(0.0f); }
void OrvUI::MoveUp() { setVertical(1.0f); }
void OrvUI::MoveUpN() { setVertical(0.0f); }
void OrvUI::MoveDown() { setVertical(-1.0f); }
void OrvUI::MoveDownN() { setVertical(0.0f); }
void OrvUI::CancelBothDirections() { setDirection(0.0f, 0.0f); }
// The diagonals write both axes at full value, replacing whatever a single-direction button had
// set.
void OrvUI::MoveLeftUp() { setDirection(-1.0f, 1.0f); }
void OrvUI::MoveRightUp() { setDirection(1.0f, 1.0f); }
void OrvUI::MoveRightDown() { setDirection(1.0f, -1.0f); }
void OrvUI::MoveLeftDown() { setDirection(-1.0f, -1.0f); }

} // namespace controller
