// Putting a frame drawn off the window on it from a thread of its own, while the game goes on.
#pragma once

#include "engine/desktop/SceneRenderer.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct ImDrawList;

namespace engine::desktop {

class DesktopWindow;
class UiRenderer;

/// A software renderer draws a frame's pixels on its own threads once the frame is sent, but the
/// thread that sent it stops as soon as it reads those pixels: to stretch or smooth the scene
/// onto the window, and in the swap. Its threads in turn stop while the next frame is issued:
/// the frame is serial. This takes the end of each frame off the game thread: the scene, left in
/// a texture, is put on the window (stretched, or through the edge smoothing), the UI drawn over
/// it, and the window swapped, on a second GL context that shares the first one's objects, on a
/// thread of its own, while the game thread plays and issues the next frame. One frame is in
/// hand at a time. Make and destroy it on the game thread with the window's context current there.
class FramePresenter {
public:
    /// nullptr when the driver gives no second context (or on a platform without threads). The UI
    /// is drawn through `ui` (made on the window's context, outliving this), none when nullptr.
    static std::unique_ptr<FramePresenter> start(DesktopWindow& window, const UiRenderer* ui);
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    /// Waits for the frame in hand to be on the window, then hands over `scene` with the UI that
    /// ImGui rendered last (Overlay::endFrame(false)); with `screenshot`, the frame is also saved
    /// there before it is shown (see screenshotError()).
    void show(const SceneRenderer::HandedScene& scene, const std::filesystem::path* screenshot);
    /// Has the presenter's thread draw, while the game thread draws its first scene, what the
    /// presenter will draw every frame: the scene's `pass` from a texture the shape of a
    /// `sceneWidth` x `sceneHeight` scene, and the UI's glyphs, both into one pixel of the window
    /// that the first frame covers. A software renderer builds a program's code for each context
    /// and state at its first draw, on the thread that draws, some 30 to 60 ms each: here that
    /// happens beside the game thread's own instead of after them. Nothing is shown or swapped.
    void warmUp(const ScreenPass& pass, int sceneWidth, int sceneHeight);
    /// Waits until the frame in hand is on the window.
    void wait();
    /// Why the last screenshot asked of show() was not saved; empty when it was. Read after wait().
    const std::string& screenshotError() const { return screenshotError_; }

private:
    struct Frame {
        SceneRenderer::HandedScene scene;
        GLsync drawn = nullptr;             ///< passed once the scene's texture is complete
        std::vector<ImDrawList*> ui;        ///< copies, owned until drawn
        float uiX = 0, uiY = 0, uiWidth = 0, uiHeight = 0, uiScaleX = 1, uiScaleY = 1;
        std::optional<std::filesystem::path> screenshot;
        bool warmUp = false;  ///< drawn into one pixel from a stand-in texture, not shown
    };

    FramePresenter(DesktopWindow& window, void* context, const UiRenderer* ui);
    /// Fences what the game thread issued for `frame` (passed once it is complete), sends it to the
    /// driver, and waits for the frame in hand to be on the window.
    void send(Frame& frame);
    /// Gives `frame` to the presenter's thread, which has none in hand (see send()).
    void hand(Frame frame);
    void loop();
    void present(Frame& frame);
    /// Draws the UI lists of `frame`, which it then frees.
    void drawUi(Frame& frame) const;
    /// Draws a warm-up frame (see warmUp()).
    void warm(Frame& frame);

    DesktopWindow& window_;
    void* context_;
    const UiRenderer* ui_;
    GLuint emptyArray_ = 0;  ///< of this context: vertex arrays are not shared
    std::mutex mutex_;
    std::condition_variable handed_;
    std::condition_variable shown_;
    std::optional<Frame> frame_;
    bool stopping_ = false;
    std::string screenshotError_;
    std::thread thread_;
};

} // namespace engine::desktop
