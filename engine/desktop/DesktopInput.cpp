// Device input on the desktop: keyboard, mouse, touch, game pad and accelerometer.
#include "engine/desktop/DesktopInput.h"

#include "engine/ui/Tilt.h"

#include <SDL.h>

#include <cmath>

namespace engine::desktop {

namespace {

// The two keys are alternatives for one direction, so holding both still gives 1. Callers subtract
// the opposite pair, and left and right held together cancel to 0.
int held(const Uint8* keys, SDL_Scancode a, SDL_Scancode b) { return (keys[a] || keys[b]) ? 1 : 0; }

// SDL's axis values run from -32768 to 32767, so full deflection gives 1.0 one way and a hair past
// -1.0 the other.
float padAxis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}

int padButton(SDL_GameController* pad, SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(pad, button) ? 1 : 0;
}

// A stick's lean counts as a held direction past half way.
int digital(float value) { return value > 0.5f ? 1 : (value < -0.5f ? -1 : 0); }

int sign(int value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

} // namespace

DesktopInput::DesktopInput(const ui::OnScreenControls& controls, float restTiltY)
    : controls_(controls), restTiltY_(restTiltY) {
    // Both subsystems must be up before the search for a sensor. Pads are not searched for here:
    // handle() opens them as SDL announces them.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    openAccelerometer();
}

// Devices are closed first, while the subsystems they belong to are still running.
DesktopInput::~DesktopInput() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void DesktopInput::openAccelerometer() {
    // Takes the first accelerometer that opens; one that fails to open is passed over for the
    // next.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_) return;
    }
}

void DesktopInput::openPad(int index) {
    // The first pad opened stays in use, and others are ignored until it is removed.
    if (pad_ || !SDL_IsGameController(index)) return;
    pad_ = SDL_GameControllerOpen(index);
}

float DesktopInput::axisRaw(std::string_view axis) const {
    // An on-screen joystick that has a value wins even when that value is 0, so the keys do not
    // add to it.
    if (const auto fromJoystick = controls_.axis(axis)) return *fromJoystick;
    if (axis == "Horizontal") return keysX_;
    if (axis == "Vertical") return keysY_;
    return 0.0f;
}

platform::Vec3 DesktopInput::acceleration() const {
    if (tiltOverride_) return *tiltOverride_;
    if (outsideAccelerometer_) return *outsideAccelerometer_;
    if (accelerometer_) {
        float data[3] = {0.0f, 0.0f, 0.0f};
        // SDL reports the force that holds the device up, in m/s2; the game takes gravity's pull in g.
        if (SDL_SensorGetData(accelerometer_, data, 3) == 0) {
            // Lying flat at rest, a device reads about +9.8 on z, which becomes about -1 g.
            return platform::Vec3{data[0], data[1], data[2]} * (-1.0f / SDL_STANDARD_GRAVITY);
        }
    }
    // Inside the dead zone the stick counts as released, and the mouse takes over.
    if (std::hypot(rightStick_.x, rightStick_.y) > ui::OnScreenControls::stickDeadZone) {
        return ui::emulatedTilt(rightStick_.x, rightStick_.y, restTiltY_);
    }
    return mouse_ ? ui::emulatedTilt(mouse_->x, mouse_->y, restTiltY_) : ui::emulatedTilt(0.0f, 0.0f, restTiltY_);
}

void DesktopInput::handle(const SDL_Event& event) {
    // `which` is a device index in the added event but an instance ID in the removed one, hence
    // the different comparison below.
    if (event.type == SDL_CONTROLLERDEVICEADDED) openPad(event.cdevice.which);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED && pad_ &&
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == event.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
    }
    if (event.type == SDL_MOUSEMOTION) {
        int width = 0, height = 0;
        SDL_GetWindowSize(SDL_GetWindowFromID(event.motion.windowID), &width, &height);
        if (width > 0 && height > 0) {
            // In a 1280x720 window, the point (960, 180) becomes (0.5, 0.5); y is flipped because
            // SDL counts it downwards.
            mouse_ = platform::Vec3{2.0f * static_cast<float>(event.motion.x) / static_cast<float>(width) - 1.0f,
                                    1.0f - 2.0f * static_cast<float>(event.motion.y) / static_cast<float>(height), 0.0f};
        }
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) mouse_.reset();
    if (event.type == SDL_CONTROLLERBUTTONDOWN && (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK ||
                                                   event.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
                                                   event.cbutton.button == SDL_CONTROLLER_BUTTON_B)) {
        back_ = true;
    }
    // Key repeats are dropped, so holding Escape gives one Back press, not one in frame after
    // frame.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return;
    if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) back_ = true;
}

void DesktopInput::readHeld() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const int keyX = held(keys, SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - held(keys, SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
    const int keyY = held(keys, SDL_SCANCODE_UP, SDL_SCANCODE_W) - held(keys, SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
    keysX_ = static_cast<float>(keyX);
    keysY_ = static_cast<float>(keyY);
    // Cleared first, so a removed pad leaves no lean behind for stick() or acceleration().
    leftStick_ = rightStick_ = {};
    int padX = 0, padY = 0;
    if (pad_) {
        // SDL's stick y grows downwards; negated, up is positive.
        leftStick_ = {padAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX), -padAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY), 0.0f};
        rightStick_ = {padAxis(pad_, SDL_CONTROLLER_AXIS_RIGHTX), -padAxis(pad_, SDL_CONTROLLER_AXIS_RIGHTY), 0.0f};
        padX = padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT) +
               digital(leftStick_.x);
        padY = padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_UP) - padButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_DOWN) +
               digital(leftStick_.y);
    }
    // Right arrow, d-pad right and the stick pushed right sum to 3, which becomes 1; d-pad right
    // against the stick pushed left gives 0.
    heldX_ = sign(keyX + padX);
    heldY_ = sign(keyY + padY);
}

} // namespace engine::desktop
