// The game's window on the desktop: SDL2, with an OpenGL 3.3 core (or GLES 3) context.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::desktop {

/// Which shading language the context speaks; shaders differ only in their first lines.
enum class GlFlavour { Core33, Es30 };

/// One resizable, high-DPI aware window with its GL context, current on the calling thread. Owns
/// SDL's video subsystem while it lives; create and use it on one thread.
class DesktopWindow {
public:
    /// Opens the window, or returns nullptr and sets `error` to one line saying why (no display,
    /// no GL 3.3 core or GLES 3 context). Without `depth` the window's framebuffer has no depth
    /// buffer, for a game whose scene is drawn off the window (see SceneTarget).
    static std::unique_ptr<DesktopWindow> open(const std::string& title, int width, int height, std::string& error,
                                               bool depth = true);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    /// A new GL context that shares this one's objects, for another thread to make current on the
    /// window; this one stays current here. Null when the driver gives none. The caller deletes it
    /// (SDL_GL_DeleteContext) once no thread has it current.
    void* makeSharedContext() const;
    GlFlavour flavour() const { return flavour_; }
    /// The GL version line for shaders of this context, with a precision line on GLES.
    const char* shaderHeader() const;
    /// Size in pixels of what GL draws into (larger than the window on high-DPI screens).
    void drawableSize(int& width, int& height) const;
    /// Size in window points: what mouse positions and the UI layout are measured in.
    void windowSize(int& width, int& height) const;
    /// Switches between a window and desktop fullscreen.
    void toggleFullscreen();
    /// Sets how many vertical blanks a swap waits (0 or 1); false when the driver refuses.
    bool setSwapInterval(int interval);
    void swap();

private:
    DesktopWindow(SDL_Window* window, void* context, GlFlavour flavour);

    SDL_Window* window_;
    void* context_;
    GlFlavour flavour_;
};

} // namespace engine::desktop
