// The immediate-mode UI layer on the window: Dear ImGui with its SDL2 and OpenGL 3 backends.
#pragma once

#include <string>

union SDL_Event;

namespace engine::desktop {

class DesktopWindow;

/// ImGui for one window: takes the window's events and draws, over the scene, a corner with the
/// frame rate and the scene's name. Make and destroy it with the window's context current.
class Overlay {
public:
    explicit Overlay(DesktopWindow& window);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    /// Gives an event to ImGui; true when ImGui wants the keyboard for itself.
    bool handle(const SDL_Event& event);
    /// Builds and draws this frame's UI; `framesPerSecond` is smoothed by the caller.
    void draw(float framesPerSecond, const std::string& sceneName);
};

} // namespace engine::desktop
