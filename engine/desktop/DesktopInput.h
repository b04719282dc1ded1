// Device input on the desktop: the keyboard feeds the joystick axes and the Back key.
#pragma once

#include "platform/Input.h"

union SDL_Event;

namespace engine::desktop {

/// Arrows and WASD give "Horizontal" (left/right) and "Vertical" (down/up) from -1 to 1; Escape
/// (and the system back key, SDL's AC Back) is the Back key. The device lies flat, face up.
class DesktopInput final : public platform::Input {
public:
    float axisRaw(std::string_view axis) const override;
    platform::Vec3 acceleration() const override { return {0.0f, 0.0f, -1.0f}; }
    bool backPressed() const override { return back_; }

    /// Starts a frame: forgets the last frame's key presses.
    void beginFrame() { back_ = false; }
    /// Takes one event of this frame.
    void handle(const SDL_Event& event);
    /// Reads which keys are held, once this frame's events are taken (they update SDL's view).
    void readHeldKeys();

private:
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    bool back_ = false;
};

} // namespace engine::desktop
