// The focus that arrow keys and a pad's d-pad move between the buttons and toggles on the screen.
#pragma once

#include "engine/ui/ScreenLayout.h"
#include "platform/Component.h"
#include "platform/Gui.h"

#include <vector>

namespace engine::ui {

/// One focused widget among the usable Buttons and Toggles of the last screen laid out, as a
/// player on keys or a pad sees it: move() goes to the nearest one in a direction, press()
/// presses it as a tap would, hover() follows the mouse. A widget under a visible panel drawn
/// over it (Settings over the pause menu) cannot be reached. When the focused widget leaves the
/// screen the focus goes to the first one shown, in drawing order.
class MenuFocus {
public:
    /// The focusable widgets among `placed`; call it with each laid-out screen.
    void setScreen(const std::vector<PlacedWidget>& placed);
    /// Moves to the nearest widget whose centre lies that way (x right, y up; each -1, 0 or 1),
    /// favouring ones straight ahead; stays when there is none.
    void move(int x, int y);
    /// Presses the focused widget; false when there is none or it ignored the press.
    bool press();
    /// The mouse at (x, y) in screen pixels: a focusable widget under it takes the focus.
    void hover(float x, float y);
    /// The focused widget, or nullptr when none is on the screen.
    platform::Component* focused() const;

private:
    struct Target {
        platform::Ref<platform::Component> widget;
        platform::ScreenRect rect;
    };
    const Target* current() const;

    std::vector<Target> targets_;
    platform::Ref<platform::Component> focused_;
};

} // namespace engine::ui
