// The real game in a desktop window: the engine on SDL2 and OpenGL devices, in real time.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneSource.h"
#include "engine/desktop/DesktopDisplay.h"
#include "engine/desktop/DesktopInput.h"
#include "engine/desktop/DesktopSound.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/FramePresenter.h"
#include "engine/desktop/Overlay.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/TextureCache.h"
#include "engine/desktop/WidgetPainter.h"
#include "engine/render/RenderScene.h"
#include "engine/runtime/GameSession.h"
#include "engine/ui/MenuFocus.h"
#include "platform/Config.h"
#include "platform/Fields.h"
#include "platform/Log.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

union SDL_Event;

namespace engine::desktop {

/// A game session on desktop devices: the keyboard, mouse, touch and pads, a clock-seeded random
/// generator, and the window's renderer, sound and UI layer, in a real-time frame loop.
/// `window`, `renderer`, `registry` and `scenes` outlive it; the window's GL context is current
/// on the calling thread.
class DesktopGame {
public:
    /// Longest frame the game is told about; a stall (a dragged window, a debugger) beyond it
    /// does not make the ball leap.
    static constexpr float maxFrameSeconds = 0.1f;

    /// Plays on `save`, taken and write-tested by the run (see openSessionSave()).
    /// `fonts` may have been baked beforehand, on another thread.
    DesktopGame(DesktopWindow& window, SceneRenderer& renderer, platform::Log& log, store::SessionSave save,
                const platform::ComponentRegistry& registry, core::SceneSource& scenes, runtime::GameHooks hooks,
                BakedFonts fonts = BakedFonts::bake());
    /// Waits for the last frame to be shown.
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    runtime::GameSession& session() { return session_; }
    core::Engine& engine() { return session_.engine(); }
    platform::Config& config() { return session_.config(); }
    render::RenderScene& render() { return session_.render(); }

    /// Lets the autopilot play (true): its pad then wins over the keyboard and the game pad for
    /// the on-screen controls and the tilt. false gives them back.
    void setAutopilot(bool on) { session_.setAutopilot(on); }

    /// When the first frame was shown, with the process's CPU clock then.
    struct FirstFrame {
        std::chrono::steady_clock::time_point shownAt;
        std::clock_t cpu = 0;
    };

    /// When run() stops by itself: after a number of frames, or with the first frame that starts
    /// this many seconds (wall clock) into the run; neither means when the window closes.
    struct RunLimit {
        std::optional<std::uint64_t> frames;
        std::optional<double> seconds;
    };

    /// One turn of a frame loop that another runs (the browser's animation frame): takes the
    /// window's events, reads the devices, then plays and draws a frame of `seconds` (at most
    /// maxFrameSeconds); with `screenshot`, saves it before it is shown. false, with nothing
    /// played, once the window was closed.
    bool step(double seconds, const std::filesystem::path* screenshot = nullptr);
    /// The keyboard, mouse, pads and tilt, for devices that SDL does not see (see DesktopInput).
    DesktopInput& input() { return input_; }
    /// Plays frames in real time until the window closes, the game quits or the limit is reached;
    /// returns the number of frames. With `screenshot` (and a limit), the last frame is saved to
    /// that PNG file just before it is shown; see screenshotError().
    std::uint64_t run(const RunLimit& limit, const std::optional<std::filesystem::path>& screenshot = {});
    /// Why the screenshot asked of run() was not saved; empty when it was (or none was asked).
    const std::string& screenshotError() const { return screenshotError_; }
    /// Set once the first frame is shown.
    const std::optional<FirstFrame>& firstFrame() const { return firstFrame_; }
    /// Shows the diagnostic corner (the scene's name and the frame rate) from the start; F3 also
    /// switches it on and off.
    void showCorner(bool on) { corner_ = on; }
    /// Frames as fast as they can be drawn, for measuring (see DesktopDisplay::setUnpaced).
    void setUnpaced() { display_.setUnpaced(); }
    /// Where the game thread's wall-clock time went, summed over the frames after the first: the
    /// frame's play (with its sound and what the camera sees), issuing its drawing, the UI, and
    /// showing it: the swap, or handing it to the presenter, which waits for the frame before.
    /// A software renderer bins triangles on this thread and draws their pixels on its own
    /// threads while this one waits, mostly there; the split shows which side to cut.
    struct FrameSplit {
        std::uint64_t frames = 0;
        double updateSeconds = 0.0;
        double drawSeconds = 0.0;
        double uiSeconds = 0.0;
        double swapSeconds = 0.0;
    };
    const FrameSplit& frameSplit() const { return split_; }
    /// GL draw calls of the last frame's meshes.
    std::size_t drawCalls() const { return renderer_.drawCalls(); }
    /// Samples per pixel the last frame was drawn with.
    int samples() const { return display_.renderQuality().samples; }

private:
    /// Takes the waiting window events; a closed window asks the session to quit.
    void takeEvents();
    /// Arrow keys, WASD and the d-pad move the menu focus; Return and a pad's A press it.
    void navigate(const SDL_Event& event);
    /// Gives a mouse or touch event to the immediate-mode buttons and the on-screen controls.
    void takePointer(const SDL_Event& event);
    /// A pointer went down: an immediate-mode button under it is pressed, else the controls get it.
    void pointerDown(std::int64_t pointer, float x, float y);
    /// The mouse's pointer id; touches use their finger ids, which SDL keeps apart from it.
    static constexpr std::int64_t mousePointer = -2;
    /// Plays and draws one frame; with `screenshot`, saves it before it is shown.
    void frame(float seconds, const std::filesystem::path* screenshot);
    /// The scene's widgets and the corner, over the drawn scene; with `onWindow` false only made
    /// ready, for the presenter to draw.
    void drawUi(bool onWindow);
    void waitForPace(double frameStartedAt) const;

    DesktopWindow& window_;
    SceneRenderer& renderer_;
    platform::Log& log_;
    ui::OnScreenControls controls_;
    /// The keys' and pad's focus in the menus; the mouse moves it too, so one mark shows.
    ui::MenuFocus focus_;
    /// The on-screen pads show only while the player uses touch (or the mouse on them).
    bool touching_ = false;
    DesktopInput input_;
    DesktopDisplay display_;
    Overlay overlay_;
    TextureCache textures_;
    WidgetPainter painter_;
    DesktopSound sound_;
    float smoothedSeconds_ = 0.0f;
    bool corner_ = false;
    std::string screenshotError_;
    std::optional<FirstFrame> firstFrame_;
    FrameSplit split_;
    runtime::GameSession session_;
    /// On a software renderer, shows each frame drawn through a texture while the next is played
    /// (see FramePresenter); last, so that it stops before what its frames use goes.
    std::unique_ptr<FramePresenter> presenter_;
    bool presenterTried_ = false;
};

} // namespace engine::desktop
