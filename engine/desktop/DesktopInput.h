// Device input on the desktop: keyboard, mouse, touch, game pad and accelerometer.
#pragma once

#include "engine/ui/OnScreenControls.h"
#include "platform/Input.h"

#include <optional>

struct _SDL_GameController;
struct _SDL_Sensor;
union SDL_Event;

namespace engine::desktop {

/// The desktop's Input. Axes come from the on-screen joysticks (`controls`, which outlives it);
/// with none on the screen, arrows and WASD give "Horizontal" and "Vertical" from -1 to 1.
/// Arrows, WASD and a game pad's d-pad and left stick make the held direction that drives the
/// on-screen controls. Escape, the system back key (SDL's AC Back) and a pad's Back, Start and B
/// buttons are the Back key. Tilt is
/// the device's accelerometer when SDL finds one, else made up (ui::emulatedTilt) from a pad's
/// right stick when pushed, else from the mouse's place in the window. Owns SDL's game
/// controller and sensor subsystems while it lives.
class DesktopInput final : public platform::Input {
public:
    /// `restTiltY` is where the made-up tilt rests (the game hooks' restTiltY).
    DesktopInput(const ui::OnScreenControls& controls, float restTiltY);
    ~DesktopInput() override;
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    float axisRaw(std::string_view axis) const override;
    platform::Vec3 acceleration() const override;
    bool backPressed() const override { return back_; }

    /// Starts a frame: forgets the last frame's key presses.
    void beginFrame() { back_ = false; }
    /// Takes one event of this frame (keys, pads coming and going, the mouse for tilt).
    void handle(const SDL_Event& event);
    /// Reads which keys and pad buttons are held, once this frame's events are taken.
    void readHeld();
    /// The direction held on keys and the d-pad (x right, y up; each -1, 0 or 1).
    int heldX() const { return heldX_; }
    int heldY() const { return heldY_; }
    /// The pad's left stick, x right and y up, -1..1 (zero without a pad).
    platform::Vec3 stick() const { return leftStick_; }
    /// The reading of an accelerometer that SDL does not see (the browser's device motion), in g
    /// and device axes; it wins over SDL's and the made-up tilt. Nothing: there is none (again).
    void setAccelerometer(std::optional<platform::Vec3> g) { outsideAccelerometer_ = g; }
    /// A tilt, in g, that wins over the accelerometer and the made-up tilt (the autopilot's);
    /// nothing gives the device's own back.
    void overrideTilt(std::optional<platform::Vec3> g) { tiltOverride_ = g; }

private:
    void openPad(int index);
    void openAccelerometer();

    const ui::OnScreenControls& controls_;
    float restTiltY_ = 0.0f;
    _SDL_GameController* pad_ = nullptr;
    _SDL_Sensor* accelerometer_ = nullptr;
    int heldX_ = 0;
    int heldY_ = 0;
    float keysX_ = 0.0f;
    float keysY_ = 0.0f;
    platform::Vec3 leftStick_;
    platform::Vec3 rightStick_;
    /// The mouse in the window, x right and y up from its centre, -1..1; none outside it.
    std::optional<platform::Vec3> mouse_;
    std::optional<platform::Vec3> tiltOverride_;
    std::optional<platform::Vec3> outsideAccelerometer_;
    bool back_ = false;
};

} // namespace engine::desktop
