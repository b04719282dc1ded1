// The level menu's count of recorded results: "Completed: n/20" over levels 1 to 5.
#include "menus/CompletedTextButton.h"

#include "controller/LevelIdentity.h"
#include "controller/StoredRecords.h"
#include "platform/World.h"

#include <string>

namespace menus {

namespace {
constexpr int countedLevels = 5;
} // namespace

void CompletedTextButton::onEnable() {
    if (!textCompleted) textCompleted = object().getComponent<platform::Text>();
    const platform::Store& store = world().store();
    total = 0;
    for (int n = controller::firstLevel; n <= countedLevels; ++n) {
        total += controller::completedDifficulties(store, n);
    }
    if (platform::Text* text = textCompleted.get()) text->setText("Completed: " + std::to_string(total) + "/20");
}

} // namespace menus
