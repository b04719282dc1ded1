// Building the software renderer's code for the first frame's draws on threads of their own.
#pragma once

#include "engine/desktop/RenderQuality.h"
#include "engine/desktop/SceneShaders.h"
#include "engine/render/RenderScene.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ImDrawList;

namespace engine::desktop {

class DesktopWindow;
class UiRenderer;

/// Mesa's software renderer builds machine code for each program in each state it is drawn in
/// (blending, depth test, the target's and the textures' formats) at the first such draw, on the
/// thread that draws: 40 to 250 ms each, one after another on the game thread, which held a
/// machine's very first frame back by half a second. The renderer keeps that code in its shader
/// cache on disk, where a draw on another context finds it in a few milliseconds. So on a start
/// whose programs are not kept yet (see ProgramBinaries), contexts that share the window's each
/// draw one of the passes once, of nothing, into a target of the kind the game draws into, on
/// threads of their own, while the game thread loads the game. The first frame waits for the
/// draws it makes, the game thread drawing those no thread has begun; those of see-through
/// surfaces and particles go on beside it. Nothing is shown.
/// Each pass is drawn by its own class (SurfaceProgram, GlossPass, EffectPasses ...) made anew
/// on the warming context: programs from the same sources are the same to the shader cache.
class DrawWarmUp {
public:
    /// Starts warming the draws of `quality` for shaders of `header`. Null where it would gain
    /// nothing: the programs are kept from an earlier start, a single CPU, Mesa's shader cache
    /// turned off, no second context; and in the browser. Call with the window's context current;
    /// the window outlives this, which is destroyed on the same thread.
    static std::unique_ptr<DrawWarmUp> start(DesktopWindow& window, const std::string& header,
                                             const RenderQuality& quality);
    ~DrawWarmUp();
    DrawWarmUp(const DrawWarmUp&) = delete;
    DrawWarmUp& operator=(const DrawWarmUp&) = delete;

    /// Adds the first frame's last draws, its `sky` (whose program is built for what it shows) and
    /// its UI as drawn on the window through `ui` (none when null), and waits until every draw of
    /// the first frame is warm, drawing on the game thread's context those that no thread has
    /// begun. Once, on the game thread with its context current; neither it nor the presenter's
    /// may draw through `ui` before this returns.
    void waitForFirstFrame(const render::Sky& sky, const UiRenderer* ui);
    /// Whether every draw is warm.
    bool finished();
    /// Threads (and contexts) warming.
    std::size_t threads() const { return threads_.size(); }

private:
    DrawWarmUp(DesktopWindow& window, std::string header, const RenderQuality& quality);
    /// Queues `job`, run on a warming context; `first`: the first frame waits for it.
    void add(std::function<void()> job, bool first);
    /// Runs the next of `jobs` (first-frame ones when `first`) with `lock` let go meanwhile.
    void runNext(std::unique_lock<std::mutex>& lock, std::deque<std::function<void()>>& jobs, bool first);
    void work(void* context);

    DesktopWindow& window_;
    const std::string header_;
    const RenderQuality quality_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> firstJobs_;
    std::deque<std::function<void()>> laterJobs_;
    int firstLeft_ = 0;  ///< first-frame jobs queued or running
    int left_ = 0;       ///< all jobs queued or running
    bool stopping_ = false;
    std::vector<ImDrawList*> uiLists_;  ///< owned, freed on the game thread
    std::vector<void*> contexts_;
    std::vector<std::thread> threads_;
};

} // namespace engine::desktop
