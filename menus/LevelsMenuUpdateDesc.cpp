// The level list of the menu: each level's caption (title, stars, completed difficulties) and lock.
#include "menus/LevelsMenuUpdateDesc.h"

#include "controller/LevelIdentity.h"
#include "controller/LevelRules.h"
#include "controller/StoreKeys.h"
#include "controller/StoredRecords.h"
#include "platform/World.h"

#include <string_view>

namespace menus {

namespace {
// Rebuilds the level list from the store whenever it is enabled. For each level it reads the
// normal difficulty's records into per-level strings, sets the lock picture's opacity from the
// easy difficulty's unlock value, and counts the completed difficulties. The captions come last,
// joined from the stored star line and the count. The strings and totals are members, so a value
// that is not rewritten carries over to the next showing.
constexpr int levels = 8;
// Levels from here on keep their lock picture whatever the store says.
constexpr int alwaysLockedFrom = 6;
// What a level without a normal-difficulty time shows.
constexpr std::string_view noTime = "x:xx";
constexpr std::string_view noStars = "- - -";

// The star line of the caption; other counts keep what was shown.
const char* starLine(std::int32_t stars) {
    // A null result tells readRecords to leave the level's star line alone.
    switch (stars) {
    case 1: return "*";
    case 2: return "* *";
    case 3: return "* * *";
    default: return nullptr;
    }
}
} // namespace

void LevelsMenuUpdateDesc::describe(platform::FieldList<LevelsMenuUpdateDesc>& f) {
    f.field("Level1Text", &LevelsMenuUpdateDesc::Level1Text)
        .field("Level2Text", &LevelsMenuUpdateDesc::Level2Text)
        .field("Level3Text", &LevelsMenuUpdateDesc::Level3Text)
        .field("Level4Text", &LevelsMenuUpdateDesc::Level4Text)
        .field("Level5Text", &LevelsMenuUpdateDesc::Level5Text)
        .field("Level6Text", &LevelsMenuUpdateDesc::Level6Text)
        .field("Level7Text", &LevelsMenuUpdateDesc::Level7Text)
        .field("Level8Text", &LevelsMenuUpdateDesc::Level8Text)
        .field("Lock2", &LevelsMenuUpdateDesc::Lock2)
        .field("Lock3", &LevelsMenuUpdateDesc::Lock3)
        .field("Lock4", &LevelsMenuUpdateDesc::Lock4)
        .field("Lock5", &LevelsMenuUpdateDesc::Lock5)
        .field("Lock6", &LevelsMenuUpdateDesc::Lock6)
        .field("Lock7", &LevelsMenuUpdateDesc::Lock7)
        .field("Lock8", &LevelsMenuUpdateDesc::Lock8);
}

// The captions must follow the other loops, since they read the star lines and totals those fill.
void LevelsMenuUpdateDesc::onEnable() {
    for (int n = 1; n <= levels; ++n) readRecords(n);
    // Starts at 2 because level 1 has no lock picture.
    for (int n = 2; n <= levels; ++n) setLock(n);
    const platform::Store& store = world().store();
    for (int n = 1; n <= levels; ++n) {
        std::int32_t& total = totalOf(n);
        total = controller::completedDifficulties(store, n);
    }
    for (int n = 1; n <= levels; ++n) {
        // These arrays are indexed by the level number itself, so they need room for index 8.
        const auto i = static_cast<std::size_t>(n);
        if (platform::Text* caption = captionOf(n)) {
            // Level 3 with two stars and three completed difficulties reads "Level 3", "* *" and
            // "3/4" on separate lines.
            std::string line = "Level ";
            line.append(std::to_string(n)).append("\n").append(starsStr[i]).append("\n");
            line.append(std::to_string(totalOf(n))).append("/4");
            caption->setText(std::move(line));
        }
    }
}

void LevelsMenuUpdateDesc::readRecords(int n) {
    const platform::Store& store = world().store();
    const auto i = static_cast<std::size_t>(n);
    const std::optional<std::int32_t> best = controller::storedBestTime(store, controller::levelName({n, controller::normal}));
    // Without a best time the stored score and stars are not read at all; the placeholders replace
    // whatever an earlier showing left.
    if (!best) {
        casStr[i] = std::string(noTime);
        starsStr[i] = std::string(noStars);
        scoreStr[i] = std::to_string(0);
        return;
    }
    scoreStr[i] = std::to_string(store.getInt(controller::levelKey({n, controller::normal}, controller::keys::scoreRecord)));
    cas = *best;
    casStr[i] = controller::timeText(cas);
    stars_temp = store.getInt(controller::levelKey({n, controller::normal}, controller::keys::starsRecord));
    // The check also keeps a null pointer from being assigned to the string.
    if (const char* line = starLine(stars_temp)) starsStr[i] = line;
}

void LevelsMenuUpdateDesc::setLock(int n) {
    // The two empty slots at the front let the level number serve as the index.
    const std::array<platform::Image*, 9> locks{nullptr,     nullptr,     Lock2.get(), Lock3.get(), Lock4.get(),
                                                Lock5.get(), Lock6.get(), Lock7.get(), Lock8.get()};
    platform::Image* lock = locks[static_cast<std::size_t>(n)];
    if (!lock) return;
    const std::int32_t unlocked = world().store().getInt(controller::levelKey({n, controller::easy}));
    // A value other than 0 or 1 leaves the picture's colour untouched.
    if (unlocked != 0 && unlocked != 1) return;
    platform::Color c = lock->color();
    // Opacity alone hides the lock, and its tint is kept. With a stored 1, level 5 gets alpha 0,
    // but level 6 stays at 1.
    c.a = (unlocked == 1 && n < alwaysLockedFrom) ? 0.0f : 1.0f;
    lock->setColor(c);
}

// Takes 1 to 8; 0 would index outside the array. The array is local but points at members, so the
// returned reference stays valid and assigning through it stores the total.
std::int32_t& LevelsMenuUpdateDesc::totalOf(int n) {
    const std::array<std::int32_t*, 8> totals{&total1, &total2, &total3, &total4, &total5, &total6, &total7, &total8};
    return *totals[static_cast<std::size_t>(n - 1)];
}

// Takes 1 to 8, as totalOf does. The result may be null, so the caller checks it before writing.
platform::Text* LevelsMenuUpdateDesc::captionOf(int n) const {
    const std::array<platform::Text*, 8> captions{Level1Text.get(), Level2Text.get(), Level3Text.get(), Level4Text.get(),
                                                  Level5Text.get(), Level6Text.get(), Level7Text.get(), Level8Text.get()};
    return captions[static_cast<std::size_t>(n - 1)];
}

} // namespace menus
