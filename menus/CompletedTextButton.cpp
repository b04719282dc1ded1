// The level menu's count of recorded results: "Completed: n/20" over levels 1 to 5.
#include "menus/CompletedTextButton.h"

#include "controller/LevelIdentity.h"
#include "controller/StoreKeys.h"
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
        for (std::int32_t d = controller::easy; d <= controller::insane; ++d) {
            if (store.hasKey(controller::levelKey({n, d}, controller::keys::timeRecord))) ++total;
        }
    }
    if (platform::Text* text = textCompleted.get()) text->setText("Completed: " + std::to_string(total) + "/20");
}

} // namespace menus
