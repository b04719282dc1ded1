// A short line in the middle of the screen that fades away: "Checkpoint" and the like.
#pragma once

#include "platform/Component.h"
#include "platform/Ui.h"

#include <string>
#include <string_view>

namespace menus {

/// On an object with a Text, named "HudMessage" in every scene (the controller's template).
/// show() puts a line up for a few seconds of game time; it fades over its last half second.
class HudMessage final : public platform::Component {
public:
    /// The scene's message line (or the one on the object named `name`), or nullptr when the
    /// scene has none.
    static HudMessage* find(platform::World& world, std::string_view name = "HudMessage");

    void awake() override;
    void update() override;

    /// Shows `line` for `seconds` of game time, replacing any line on show.
    void show(std::string line, float seconds = 1.6f);
    /// Game time left on show; 0 when nothing is shown.
    float secondsLeft() const { return left_; }

private:
    platform::Ref<platform::Text> text_;
    platform::Color ink_{1.0f, 1.0f, 1.0f, 1.0f};
    float left_ = 0.0f;
};

} // namespace menus
