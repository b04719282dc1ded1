// A difficulty button's colour: green completed, orange unlocked, grey locked.
#include "menus/CompletedButton.h"

#include "controller/OrvUI.h"
#include "menus/LevelButtons.h"
#include "platform/World.h"

#include <array>
#include <string_view>

namespace menus {

namespace {
// Tints a difficulty button by the text LevelButtons::GetCompletedLevelTime gives for it, so the
// colour rests on the same records as the time beside it. A table turns the object's name into the
// suffix of the level's store name, and onEnable stops at the first match.
struct NamedDifficulty {
    std::string_view name;
    std::string_view suffix;
};
// Normal has no suffix: for level 3 it reads "level3", while hard reads "level3h".
constexpr std::array<NamedDifficulty, 4> buttons{{{"CompletedEasy", "e"},
                                                  {"CompletedNormal", ""},
                                                  {"CompletedHard", "h"},
                                                  {"CompletedInsane", "i"}}};
constexpr platform::Color completed{0.4f, 0.6f, 0.4f, 1.0f};
constexpr platform::Color unlocked{0.75f, 0.55f, 0.2f, 1.0f};
constexpr platform::Color locked{0.294f, 0.294f, 0.294f, 1.0f};
} // namespace

void CompletedButton::onEnable() {
    ButtonImage = object().getComponent<platform::Image>();
    platform::Image* image = ButtonImage.get();
    const controller::OrvUI* ui = controller::OrvUI::Instance;
    if (!image || !ui) return;
    for (const NamedDifficulty& b : buttons) {
        if (object().name() != b.name) continue;
        // Stands when the text is a time; "Play" or an empty text replaces it below.
        image->setColor(completed);
        const std::string time = LevelButtons::GetCompletedLevelTime(
            world().store(), "level" + std::to_string(ui->levelSelected), std::string(b.suffix));
        if (time == "Play") image->setColor(unlocked);
        if (time.empty()) image->setColor(locked);
        return;
    }
}

} // namespace menus
