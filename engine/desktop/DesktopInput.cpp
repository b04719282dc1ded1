// Device input on the desktop.
#include "engine/desktop/DesktopInput.h"

#include <SDL.h>

namespace engine::desktop {

namespace {

float held(const Uint8* keys, SDL_Scancode a, SDL_Scancode b) { return (keys[a] || keys[b]) ? 1.0f : 0.0f; }

} // namespace

float DesktopInput::axisRaw(std::string_view axis) const {
    if (axis == "Horizontal") return horizontal_;
    if (axis == "Vertical") return vertical_;
    return 0.0f;
}

void DesktopInput::readHeldKeys() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    horizontal_ = held(keys, SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - held(keys, SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
    vertical_ = held(keys, SDL_SCANCODE_UP, SDL_SCANCODE_W) - held(keys, SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
}

void DesktopInput::handle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) return;
    if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) back_ = true;
}

} // namespace engine::desktop
