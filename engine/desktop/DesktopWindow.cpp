// The game's window on the desktop.
#include "engine/desktop/DesktopWindow.h"

#include <SDL.h>

namespace engine::desktop {

namespace {

void askFor(GlFlavour flavour, bool depth) {
    const bool core = flavour == GlFlavour::Core33;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, core ? 3 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
}

// SDL falls back to drivers that show nothing when no display answers. They count as a display
// only when asked for by name (SDL_VIDEODRIVER), for drawing without any screen.
bool onScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool blind = SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !blind || (asked && SDL_strcmp(asked, driver) == 0);
}

} // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, int width, int height, std::string& error,
                                                   bool depth) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (!onScreen()) {
        error = std::string("no display for a window (SDL found only its \"") + SDL_GetCurrentVideoDriver() +
                "\" video driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Desktops give a 3.3 core context; GLES 3 is for devices and drivers that offer only that,
    // and the browser's WebGL 2 is GLES 3.
#if defined(__EMSCRIPTEN__)
    for (GlFlavour flavour : {GlFlavour::Es30}) {
#else
    for (GlFlavour flavour : {GlFlavour::Core33, GlFlavour::Es30}) {
#endif
        askFor(flavour, depth);
        SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                              height, flags);
        if (!window) continue;
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, context, flavour));
        }
        SDL_DestroyWindow(window);
    }
    error = std::string("no OpenGL 3.3 core or GLES 3 context (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

DesktopWindow::DesktopWindow(SDL_Window* window, void* context, GlFlavour flavour)
    : window_(window), context_(context), flavour_(flavour) {}

DesktopWindow::~DesktopWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void* DesktopWindow::makeSharedContext() const {
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Making a context makes it current; this thread keeps drawing on the window's own.
    SDL_GL_MakeCurrent(window_, context_);
    return context;
}

const char* DesktopWindow::shaderHeader() const {
    return flavour_ == GlFlavour::Core33 ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

void DesktopWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void DesktopWindow::windowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void DesktopWindow::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool DesktopWindow::setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void DesktopWindow::swap() { SDL_GL_SwapWindow(window_); }

} // namespace engine::desktop
