// The immediate-mode UI layer on the window: Dear ImGui with its SDL2 backend, drawn by our own
// UiRenderer.
#pragma once

#include "engine/desktop/Gl.h"

#include <memory>
#include <string>

struct ImFont;
struct ImFontAtlas;
union SDL_Event;

namespace platform {
class Log;
}

namespace engine::desktop {

class DesktopWindow;
class UiRenderer;

/// The UI's fonts with their glyphs rasterized: the CPU's share of making an Overlay, some
/// milliseconds, which may be done on another thread while the window opens. Bake them before
/// any Overlay exists, or after (ImGui's allocator counts into the context that is current).
class BakedFonts {
public:
    static BakedFonts bake();
    BakedFonts(BakedFonts&& other) noexcept;
    BakedFonts& operator=(BakedFonts&& other) noexcept;
    ~BakedFonts();

private:
    friend class Overlay;
    BakedFonts() = default;
    ImFontAtlas* atlas_ = nullptr;
    ImFont* widget_ = nullptr;
};

/// ImGui for one window: takes the window's events, holds the font the game's texts are drawn
/// in, and draws, over the scene, a corner with the frame rate and the scene's name. Make and
/// destroy it with the window's context current.
class Overlay {
public:
    /// A UI program that does not build is said in `log`; the UI is then not drawn.
    Overlay(DesktopWindow& window, platform::Log& log, BakedFonts fonts = BakedFonts::bake());
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    /// Gives an event to ImGui; true when ImGui wants the keyboard for itself.
    bool handle(const SDL_Event& event);
    /// The font of the game's widgets: a scalable one from the system when there is one, else
    /// ImGui's own.
    ImFont* widgetFont() const { return widgetFont_; }
    /// Starts this frame's UI; draw between it and endFrame().
    void beginFrame();
    /// The corner with the frame rate (smoothed by the caller) and the scene's name.
    void drawCorner(float framesPerSecond, const std::string& sceneName);
    /// One line of text in a box at the top centre, under the LED row.
    void drawCaption(const char* text);
    /// Ends this frame's UI and draws it over what is on the window; with `onWindow` false it is
    /// only made ready (ImGui's draw data) for another context to draw.
    void endFrame(bool onWindow = true);
    /// What draws ImGui's lists, on this context or one sharing it; nullptr when it did not build.
    const UiRenderer* ui() const { return ui_.get(); }

private:
    BakedFonts fonts_;  ///< outlives the ImGui context, which shares its atlas
    ImFont* widgetFont_ = nullptr;
    std::unique_ptr<UiRenderer> ui_;
    GLuint fontTexture_ = 0;
};

} // namespace engine::desktop
