// The level menu's count of recorded results: "Completed: n/20" over levels 1 to 5.
#include "menus/CompletedTextButton.h"

#include "controller/StoreKeys.h"
#include "platform/World.h"

#include <array>
#include <string>

namespace menus {

namespace {
constexpr int countedLevels = 5;
constexpr std::array<const char*, 4> suffixes{"e", "", "h", "i"};
} // namespace

void CompletedTextButton::onEnable() {
    if (!textCompleted) textCompleted = object().getComponent<platform::Text>();
    const platform::Store& store = world().store();
    total = 0;
    for (int n = 1; n <= countedLevels; ++n) {
        for (const char* d : suffixes) {
            if (store.hasKey("level" + std::to_string(n) + d + std::string(controller::keys::timeRecord))) ++total;
        }
    }
    if (platform::Text* text = textCompleted.get()) text->setText("Completed: " + std::to_string(total) + "/20");
}

} // namespace menus
