// The difficulty panel of the level menu: lock marks and, per difficulty, best time or "Play".
#include "menus/LevelButtons.h"

#include "controller/LevelRules.h"
#include "controller/OrvUI.h"
#include "controller/StoreKeys.h"
#include "controller/StoredRecords.h"
#include "platform/World.h"

namespace menus {

namespace {
// Fills the difficulty panel from the store each time it is enabled. The selected level's number
// becomes a name such as "level3", and a suffix for the difficulty makes the key whose value 1
// means unlocked. The same name leads to the best time, so the lock marks and the button texts
// come from one set of keys. Marks and texts that are not set are skipped.
void showWhenLocked(const platform::ObjectRef& mark, const platform::Store& store, const std::string& key) {
    if (platform::Object* m = mark.get()) m->setActive(store.getInt(key) != 1);
}
void setText(const platform::Ref<platform::Text>& text, std::string value) {
    if (platform::Text* t = text.get()) t->setText(std::move(value));
}
} // namespace

void LevelButtons::describe(platform::FieldList<LevelButtons>& f) {
    f.field("lockNormal", &LevelButtons::lockNormal)
        .field("lockHard", &LevelButtons::lockHard)
        .field("lockInsane", &LevelButtons::lockInsane)
        .field("levelMenu", &LevelButtons::levelMenu)
        .field("completedEasyText", &LevelButtons::completedEasyText)
        .field("completedNormalText", &LevelButtons::completedNormalText)
        .field("completedHardText", &LevelButtons::completedHardText)
        .field("completedInsaneText", &LevelButtons::completedInsaneText);
}

std::string LevelButtons::GetCompletedLevelTime(const platform::Store& store, const std::string& levl, const std::string& diff) {
    const std::string level = levl + diff;
    const std::optional<std::int32_t> best = controller::storedBestTime(store, level);
    // A stored time wins: the unlock key is read only when there is none, so "Play" means unlocked
    // but without a time.
    if (!best) return store.getInt(level) == 1 ? "Play" : "";
    return controller::timeText(*best);
}

void LevelButtons::onEnable() {
    const controller::OrvUI* ui = controller::OrvUI::Instance;
    if (!ui) return;
    const platform::Store& store = world().store();
    const std::string levl = "level" + std::to_string(ui->levelSelected);
    // Easy gates the whole panel. Leaving here, before the level list is hidden, keeps that list
    // as it was.
    if (store.getInt(levl + "e") != 1) {
        object().setActive(false);
        return;
    }
    if (platform::Object* list = ui->levelcanvas.get()) list->setActive(false);
    // Normal's key is the bare level name: for level 3 the three marks read "level3", "level3h"
    // and "level3i".
    showWhenLocked(lockNormal, store, levl);
    showWhenLocked(lockHard, store, levl + "h");
    showWhenLocked(lockInsane, store, levl + "i");
    setText(completedEasyText, GetCompletedLevelTime(store, levl, "e"));
    setText(completedNormalText, GetCompletedLevelTime(store, levl, ""));
    setText(completedHardText, GetCompletedLevelTime(store, levl, "h"));
    setText(completedInsaneText, GetCompletedLevelTime(store, levl, "i"));
}

} // namespace menus
