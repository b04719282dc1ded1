// Putting a frame drawn off the window on it from a thread of its own.
#include "engine/desktop/FramePresenter.h"

#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/Screenshot.h"
#include "engine/desktop/UiRenderer.h"

#include <SDL.h>
#include <imgui.h>

namespace engine::desktop {

#if defined(__EMSCRIPTEN__)

// The browser runs the frame in its own animation callback, on one thread.
std::unique_ptr<FramePresenter> FramePresenter::start(DesktopWindow&, const UiRenderer*) { return nullptr; }
FramePresenter::~FramePresenter() = default;
void FramePresenter::show(const SceneRenderer::HandedScene&, const std::filesystem::path*) {}
void FramePresenter::warmUp(const ScreenPass&, int, int) {}
void FramePresenter::wait() {}

#else

std::unique_ptr<FramePresenter> FramePresenter::start(DesktopWindow& window, const UiRenderer* ui) {
    void* context = window.makeSharedContext();
    if (!context) return nullptr;
    return std::unique_ptr<FramePresenter>(new FramePresenter(window, context, ui));
}

FramePresenter::FramePresenter(DesktopWindow& window, void* context, const UiRenderer* ui)
    : window_(window), context_(context), ui_(ui), thread_([this] { loop(); }) {}

FramePresenter::~FramePresenter() {
    {
        std::unique_lock lock(mutex_);
        shown_.wait(lock, [this] { return !frame_; });
        stopping_ = true;
    }
    handed_.notify_one();
    thread_.join();
    SDL_GL_DeleteContext(context_);
}

void FramePresenter::show(const SceneRenderer::HandedScene& scene, const std::filesystem::path* screenshot) {
    Frame frame;
    frame.scene = scene;
    send(frame);
    // ImGui's lists are rebuilt by the next frame's UI while this one is drawn: copied.
    if (const ImDrawData* ui = ImGui::GetDrawData(); ui && ui->Valid) {
        for (int l = 0; l < ui->CmdListsCount; ++l) frame.ui.push_back(ui->CmdLists[l]->CloneOutput());
        frame.uiX = ui->DisplayPos.x, frame.uiY = ui->DisplayPos.y;
        frame.uiWidth = ui->DisplaySize.x, frame.uiHeight = ui->DisplaySize.y;
        frame.uiScaleX = ui->FramebufferScale.x, frame.uiScaleY = ui->FramebufferScale.y;
    }
    if (screenshot) frame.screenshot = *screenshot;
    hand(std::move(frame));
}

void FramePresenter::warmUp(const ScreenPass& pass, int sceneWidth, int sceneHeight) {
    Frame frame;
    frame.warmUp = true;
    frame.scene.pass = &pass;
    frame.scene.picture = {0, sceneWidth, sceneHeight, 1, 1};
    frame.ui.push_back(UiRenderer::onePixelList());
    frame.uiWidth = frame.uiHeight = 1;
    // The pass was linked on the game thread's context; the fence makes that visible to the other one.
    send(frame);
    hand(std::move(frame));
}

void FramePresenter::send(Frame& frame) {
    // Sent to the renderer's threads first, so that they draw it while the frame in hand is shown.
    frame.drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    wait();
}

void FramePresenter::hand(Frame frame) {
    {
        std::lock_guard lock(mutex_);
        frame_ = std::move(frame);
    }
    handed_.notify_one();
}

void FramePresenter::wait() {
    std::unique_lock lock(mutex_);
    shown_.wait(lock, [this] { return !frame_; });
}

void FramePresenter::loop() {
    SDL_GL_MakeCurrent(window_.sdl(), context_);
    glGenVertexArrays(1, &emptyArray_);
    std::unique_lock lock(mutex_);
    while (true) {
        handed_.wait(lock, [this] { return frame_ || stopping_; });
        if (!frame_) break;
        // The game thread touches the frame only once it is gone.
        lock.unlock();
        if (frame_->warmUp) {
            warm(*frame_);
        } else {
            present(*frame_);
        }
        lock.lock();
        frame_.reset();
        shown_.notify_all();
    }
    lock.unlock();
    glDeleteVertexArrays(1, &emptyArray_);
    SDL_GL_MakeCurrent(window_.sdl(), nullptr);
}

void FramePresenter::present(Frame& frame) {
    // A second on a frame is a driver gone wrong; the stale texture then shows for that frame.
    glClientWaitSync(frame.drawn, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(frame.drawn);
    const SceneTarget::Picture& picture = frame.scene.picture;
    SceneTarget::drawOnWindow(*frame.scene.pass, picture, emptyArray_);
    drawUi(frame);
    if (frame.screenshot) {
        screenshotError_.clear();
        saveScreenshot(*frame.screenshot, picture.windowWidth, picture.windowHeight, screenshotError_);
    }
    window_.swap();
}

void FramePresenter::warm(Frame& frame) {
    glClientWaitSync(frame.drawn, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
    glDeleteSync(frame.drawn);
    const SceneTarget::Picture& picture = frame.scene.picture;
    SceneTarget::warmOnWindow(*frame.scene.pass, picture.width, picture.height, emptyArray_);
    drawUi(frame);
    // The code is built at the draws; waiting here keeps the one pixel's drawing off the first frame.
    glFinish();
}

void FramePresenter::drawUi(Frame& frame) const {
    if (ui_ && !frame.ui.empty()) {
        ui_->draw(frame.ui.data(), static_cast<int>(frame.ui.size()), ImVec2(frame.uiX, frame.uiY),
                  ImVec2(frame.uiWidth, frame.uiHeight), ImVec2(frame.uiScaleX, frame.uiScaleY));
    }
    for (ImDrawList* list : frame.ui) IM_DELETE(list);
    frame.ui.clear();
}

#endif

} // namespace engine::desktop
