// Routes pointers, keys and pads to the on-screen controls as they were last drawn.
#pragma once

#include "engine/ui/DirectionButton.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/VirtualJoystick.h"
#include "platform/Component.h"
#include "platform/Gui.h"
#include "platform/Math.h"
#include "platform/Ui.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace engine::ui {

/// The device layer's view of the direction buttons, joysticks, buttons and toggles on the screen. Give it each
/// drawn screen with setScreen(); pointer events then hit what the player saw, the topmost
/// control first. A pointer keeps the control it went down on until it goes up. Keys and pads
/// hold the buttons of their direction: the button of exactly that direction when there is
/// one (a diagonal), else the buttons of each of its two parts; and they move every joystick
/// that no pointer holds.
class OnScreenControls {
public:
    /// Thumb travel below which a pad's stick counts as centred.
    static constexpr float stickDeadZone = 0.2f;

    /// The controls among `placed` (other widgets are not hit). A pointer going down on a
    /// Button or Toggle presses it at once and keeps nothing.
    void setScreen(const std::vector<PlacedWidget>& placed);
    /// A pointer went down at (x, y) in screen pixels; true when a control took it.
    bool pointerDown(std::int64_t pointer, float x, float y);
    void pointerMove(std::int64_t pointer, float x, float y);
    void pointerUp(std::int64_t pointer);
    /// This frame's direction on keys and pads (x right, y up; each -1, 0 or 1) and a pad's
    /// stick (x right, y up, -1..1; z ignored).
    void setHeld(int x, int y, platform::Vec3 stick);
    /// The value of `axis` from the running joysticks that feed it (the one pushed furthest), or
    /// nothing when none does.
    std::optional<float> axis(std::string_view axis) const;

private:
    struct Control {
        platform::Ref<DirectionButton> button;
        platform::Ref<VirtualJoystick> joystick;
        platform::ScreenRect rect;
        platform::Ref<platform::Button> pushButton;
        platform::Ref<platform::Toggle> toggle;
        bool blocks = false;  ///< a visible panel: what lies under it is not hit
    };
    std::vector<platform::Ref<DirectionButton>> buttonsFor(int x, int y) const;

    std::vector<Control> controls_;
    std::map<std::int64_t, Control> captured_;
    std::vector<platform::Ref<DirectionButton>> keyHeld_;
};

} // namespace engine::ui
