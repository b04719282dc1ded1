// The game controller's level flow: choosing and loading levels, completing them, reporting them.
#include "ball/OrvPlayer.h"
#include "controller/LevelIdentity.h"
#include "controller/LevelRules.h"
#include "controller/OrvUI.h"
#include "controller/StoreKeys.h"
#include "controller/StoredRecords.h"
#include "controller/gpsconstant.h"
#include "platform/World.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace controller {

namespace {

// Easy levels 6 and 7 are never loaded from the menu, unlocked or not.
constexpr std::array<std::string_view, 2> unloadableFromMenu = {"level6e", "level7e"};
// Runs of this length or shorter never reach a leaderboard.
constexpr std::int32_t shortestReportedRun = 120;
constexpr std::int32_t millisecondsPerSecond = 1000;
// Progress is given in percent, so a completed level reports its achievement as reached in one
// step.
constexpr double unlockedPercent = 100.0;

// Searches by name on each call, unlike `loadingPanel`, which findBall() fills once in awake(). A
// scene without the object gives nullptr, and setLoadingText() then drops the message.
platform::Text* loadingText(platform::World& world) {
    platform::Object* loading = world.find("LoadingLevel");
    return loading ? loading->getComponent<platform::Text>() : nullptr;
}

void setLoadingText(platform::World& world, std::string text) {
    if (platform::Text* loading = loadingText(world)) loading->setText(std::move(text));
}

// After a sign-in the controller may be gone with its scene; the screen opens all the same.
void signInAndShow(platform::World& world, platform::GamesService& games) {
    // Captures the world and not the controller, so the world must outlive the sign-in. The
    // service is asked for again inside, as it may be absent by then. A failed sign-in stores
    // nothing and shows nothing.
    games.signIn([&world](bool success) {
        if (!success) return;
        world.store().setInt(keys::google, 1);
        if (platform::GamesService* service = world.games()) service->showAchievements();
    });
}

} // namespace

// The number is not checked here; one that has no unlock key is turned away by LoadLevelDiff().
void OrvUI::SetLevelSelected(std::int32_t level) { levelSelected = level; }

void OrvUI::SetDifficultySelected(std::int32_t diff) {
    difficultySelected = diff;
    world().store().setInt(keys::resume, 0);
}

void OrvUI::LoadLevelDiff() {
    platform::World& w = world();
    if (isDifficulty(difficultySelected)) {
        klic = difficultySuffix(difficultySelected);
        klicPopis = difficultyWord(difficultySelected);
    }
    // The same string is both unlock key and scene name: number 3 at easy gives "level3e".
    const std::string level = "level" + std::to_string(levelSelected) + klic;
    // Any value but 1 counts as locked; clearing the text removes a loading message from an
    // earlier try.
    if (w.store().getInt(level) != 1) {
        setLoadingText(w, "");
        return;
    }
    // Stands before the loading text is set, so a refused level does not announce a load.
    if (std::find(unloadableFromMenu.begin(), unloadableFromMenu.end(), level) != unloadableFromMenu.end()) return;
    setLoadingText(w, "Loading Level " + std::to_string(levelSelected) + " " + klicPopis + " ...");
    w.scenes().load(level);
}

void OrvUI::LoadLevel0() { world().scenes().load(0); }

void OrvUI::HowToPlay() {
    setLoadingText(world(), "Loading ...");
    world().scenes().load(std::string(practiceSceneName));
}

// Needs a completion first: writeUnlocks() fills the name, which is empty in a new controller.
void OrvUI::LoadNextLevel() { world().scenes().load(nxtLvltoLoad); }

void OrvUI::ReplayLevel() {
    // Must precede the load, or the reloaded scene could still find the saved run.
    if (ball::OrvPlayer* player = OrvPlayerScript.get()) player->ClearResumeData();
    setLoadingText(world(), "Loading Level ...");
    world().scenes().load(world().scenes().activeIndex());
}

void OrvUI::ResumeGame() {
    platform::World& w = world();
    platform::Store& store = w.store();
    const std::string saved = store.getString(keys::resumeLevelName);
    // Only the menu resumes from the store. In a level the saved name is ignored, since the
    // running game itself is what continues.
    if (inMenuScene(w) && !saved.empty()) {
        store.setInt(keys::resume, 1);
        if (platform::Text* loading = loadingPanel.get()) loading->setText("Loading ...");
        w.scenes().load(saved);
        return;
    }
    store.setInt(keys::resume, 0);
    if (!inMenuScene(w)) {
        // This is a toggle, so it resumes only when the game is paused; called during play it
        // would pause.
        PauseToggle();
        return;
    }
    LevelId furthest{firstLevel, easy};
    // The list runs from the furthest level down, so the first key holding 1 decides: an open
    // normal level 1 beats an open easy level 5. With no hit, or a key that does not parse, level
    // 1 easy remains.
    for (std::string_view key : furthestLevelOrder) {
        if (store.getInt(key) != 1) continue;
        if (const std::optional<LevelId> found = parseLevelName(key)) furthest = *found;
        break;
    }
    levelSelected = furthest.number;
    difficultySelected = furthest.difficulty;
    // The choice still passes the unlock test there, so the level 1 easy fallback loads only if
    // "level1e" holds 1.
    LoadLevelDiff();
}

void OrvUI::ShowLevelsMenu() {
    if (platform::Object* panel = levelcanvas.get()) panel->setActive(true);
}

void OrvUI::LevelCompleted() {
    platform::Store& store = world().store();
    store.setInt(keys::resume, 0);
    // Set early so that from here on the back button and SaveRunOnLeave() leave the finished run
    // alone.
    gameState = "leveldone";
    stopForCompletion();
    const std::int32_t seconds = runSeconds();
    actLvlTime = seconds;
    // Caps the product before it can overflow: 2147483 s still fits as 2147483000 ms, while
    // 2147484 s would not and becomes the largest integer.
    actLvlTimeGoogle = seconds > std::numeric_limits<std::int32_t>::max() / millisecondsPerSecond
                           ? std::numeric_limits<std::int32_t>::max()
                           : seconds * millisecondsPerSecond;
    // Reads both times set above, so it cannot move ahead of them.
    LevelCompletedProcessAchievments();
    const std::string level = world().scenes().activeName();
    actLvlStars = starRating(level, seconds);
    // For an unrated scene the star text keeps its earlier value, which is empty in a new
    // controller.
    if (const std::string_view line = starText(actLvlStars); !line.empty()) actLvlStarsStr = line;
    writeRecords(level);
    // Has to run before the panel text is built, because it sets `levelUnlocked`. The save after
    // it covers records and unlocks together.
    writeUnlocks(level);
    store.save();
    if (platform::Text* text = levelCompletedText.get()) text->setText(completionText(seconds, actLvlStarsStr, levelUnlocked));
    if (ball::OrvPlayer* player = OrvPlayerScript.get()) player->ClearResumeData();
}

void OrvUI::stopForCompletion() {
    if (platform::Object* panel = pausecanvas.get()) panel->setActive(false);
    hideControlPanels();
    if (platform::Object* panel = levelCompletedCanvas.get()) panel->setActive(true);
    // Sets the flag and the scale directly, as PauseToggle() would also bring up the remembered
    // menu.
    paused = true;
    world().time().setTimeScale(0.0f);
}

std::int32_t OrvUI::runSeconds() {
    const ball::OrvPlayer* player = OrvPlayerScript.get();
    const float carriedOver = player ? player->resumeTime : 0.0f;
    // Adds before rounding, so the parts lose nothing: 30.4 s here plus 94.3 s carried over is
    // 124.7 and gives 125, where rounding each part would give 124.
    return roundRunTime(world().time().timeSinceLevelLoad() + carriedOver);
}

void OrvUI::writeRecords(const std::string& level) {
    platform::Store& store = world().store();
    // A stored record the game could not have written is no record: the run replaces it.
    const std::optional<std::int32_t> bestTime = storedBestTime(store, level);
    // A shorter time wins, while stars and score below must be higher; a tie rewrites nothing.
    // Against a best of 130 s, a run of 125 s is stored and one of 130 s is not.
    if (!bestTime || *bestTime > actLvlTime) store.setInt(level + std::string(keys::timeRecord), actLvlTime);
    const std::optional<std::int32_t> bestStars = storedStars(store, level);
    if (!bestStars || *bestStars < actLvlStars) store.setInt(level + std::string(keys::starsRecord), actLvlStars);
    const std::optional<std::int32_t> bestScore = storedScore(store, level);
    if (!bestScore || *bestScore < score) store.setInt(level + std::string(keys::scoreRecord), score);
}

void OrvUI::writeUnlocks(const std::string& level) {
    const Unlocks unlocks = unlocksOf(level);
    // Depends on the scene name alone, so repeating a level sets the same keys to 1 again and
    // shows the same caption.
    for (std::string_view key : unlocks.keys) world().store().setInt(key, 1);
    nxtLvltoLoad = unlocks.nextLevel;
    levelUnlocked = unlocks.caption;
}

void OrvUI::fillGamesMaps() {
    android_achievments.clear();
    android_leaderboards.clear();
    for (std::int32_t number = firstLevel; number <= lastLevel; ++number) {
        for (std::int32_t difficulty = easy; difficulty <= insane; ++difficulty) {
            const LevelId level{number, difficulty};
            const std::string_view achievementId = gpsconstant::achievementOf(level);
            // A level without an achievement is left out of both maps, so its leaderboard is not
            // used either.
            if (achievementId.empty()) continue;
            android_achievments[levelName(level)] = achievementId;
            android_leaderboards[levelName(level)] = gpsconstant::leaderboardOf(level);
        }
    }
}

void OrvUI::LevelCompletedProcessAchievments() {
    fillGamesMaps();
    const std::string& level = world().scenes().activeName();
    const auto board = android_leaderboards.find(level);
    // A level missing from the map resets the name to empty, so the previous level's board cannot
    // receive this run.
    leaderboard = board == android_leaderboards.end() ? std::string{} : board->second;
    const auto unlocked = android_achievments.find(level);
    achievement = unlocked == android_achievments.end() ? std::string{} : unlocked->second;
    platform::GamesService* games = world().games();
    if (!games || !games->signedIn()) return;
    // A run of 120 s is held back; one of 121 s is sent as 121000. The achievement below does not
    // depend on the time.
    if (!leaderboard.empty() && actLvlTimeGoogle >= 1 && actLvlTime > shortestReportedRun) {
        games->reportScore(actLvlTimeGoogle, leaderboard, {});
    }
    if (!achievement.empty()) games->reportProgress(achievement, unlockedPercent, {});
}

void OrvUI::ShowAchievments() {
    platform::World& w = world();
    w.log().info("show achiov");
    platform::GamesService* games = w.games();
    // Without a games service the call ends here, and no sign-in is tried.
    if (!games) return;
    if (games->signedIn()) {
        games->showAchievements();
        return;
    }
    signInAndShow(w, *games);
}

void OrvUI::ShowAchievents() { ShowAchievments(); }

} // namespace controller
