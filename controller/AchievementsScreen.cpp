// The achievements screen of the local games service: every achievement and each best time.
#include "controller/AchievementsScreen.h"

#include "controller/LevelIdentity.h"
#include "controller/LevelRules.h"
#include "controller/gpsconstant.h"
#include "platform/World.h"

#include <string>

namespace controller {

namespace {

// Fills a panel of text rows from the player's game records. Being shown triggers a request to the
// games service, whose reply reaches fill(), and fill() walks levels and difficulties in a fixed
// order and has rowText() compose each line. Without a games service the rows keep whatever text
// they had. Closing destroys the whole object, so a reply that arrives afterwards finds its
// reference empty and does nothing.
constexpr std::int32_t listedLevels = 5;
constexpr std::int64_t millisecondsPerSecond = 1000;

std::string rowCaption(LevelId level) {
    std::string word(difficultyCaptionWord(level.difficulty));
    return "Level " + std::to_string(level.number) + " - " + word;
}

std::string rowText(LevelId level, const platform::GamesRecords& records) {
    std::string text = rowCaption(level) + ": ";
    const auto unlocked = records.unlocked.find(gpsconstant::achievementOf(level));
    text += unlocked == records.unlocked.end() ? "locked" : "unlocked " + unlocked->second;
    const auto best = records.best.find(gpsconstant::leaderboardOf(level));
    if (best == records.best.end()) return text + ", best time -";
    // Integer division drops the part second: a score of 83999 ms gives 83 s, shown as 1:23.
    const auto seconds = static_cast<std::int32_t>(best->second.score / millisecondsPerSecond);
    return text + ", best time " + timeText(seconds) + " (" + best->second.date + ")";
}

} // namespace

void AchievementsScreen::describe(platform::FieldList<AchievementsScreen>& f) {
    f.field("rows", &AchievementsScreen::rows).operation("Close", &AchievementsScreen::Close);
}

void AchievementsScreen::onEnable() {
    platform::GamesService* games = world().games();
    if (!games) return;
    // The reply comes a frame later; the screen may have been closed by then.
    platform::Ref<AchievementsScreen> self(this);
    games->loadRecords([self](const platform::GamesRecords& records) {
        if (AchievementsScreen* screen = self.get()) screen->fill(records);
    });
}

void AchievementsScreen::update() {
    if (world().input().backPressed()) Close();
}

void AchievementsScreen::Close() { world().destroy(object()); }

void AchievementsScreen::fill(const platform::GamesRecords& records) {
    std::size_t row = 0;
    for (std::int32_t number = firstLevel; number <= listedLevels; ++number) {
        // `row` advances with each difficulty, so a level's rows start at (number - 1) * 4: level
        // 2 hard lands in row 6.
        for (std::int32_t difficulty = easy; difficulty <= insane; ++difficulty, ++row) {
            // A scene with fewer than 20 rows shows just the first ones; an empty reference in
            // between is skipped but keeps its place.
            if (row >= rows.size()) return;
            if (platform::Text* text = rows[row].get()) text->setText(rowText({number, difficulty}, records));
        }
    }
}

} // namespace controller
