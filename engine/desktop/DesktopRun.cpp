// A whole desktop session from the command line.
#include "engine/desktop/DesktopRun.h"

#include "engine/core/StreamLog.h"
#include "engine/desktop/DesktopGame.h"
#include "engine/desktop/GraphicsMemory.h"
#include "engine/desktop/SoftwareGl.h"
#include "engine/runtime/GameContent.h"
#include "engine/replay/ReplayToWatch.h"
#include "engine/store/SessionSave.h"

#include "engine/desktop/Gl.h"
#include <sys/resource.h>

#include <cstdio>
#include <ostream>

namespace engine::desktop {

namespace {

void printTiming(const DesktopGame& game, const DesktopOptions& desktop, std::uint64_t frames, std::ostream& out) {
    const auto now = std::chrono::steady_clock::now();
    const std::clock_t cpuNow = std::clock();
    double firstMs = 0.0, fps = 0.0, cpuMs = 0.0;
    if (const auto& first = game.firstFrame()) {
        firstMs = std::chrono::duration<double, std::milli>(first->shownAt - desktop.startedAt).count();
        const double wall = std::chrono::duration<double>(now - first->shownAt).count();
        const double later = frames > 1 ? static_cast<double>(frames - 1) : 0.0;
        fps = wall > 0.0 ? later / wall : 0.0;
        cpuMs = later > 0.0 ? 1000.0 * static_cast<double>(cpuNow - first->cpu) / CLOCKS_PER_SEC / later : 0.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char line[256];
    // ru_maxrss is in kilobytes on Linux.
    std::snprintf(line, sizeof line,
                  "timing: first_frame_ms=%.1f frames=%llu fps=%.1f cpu_ms_per_frame=%.2f peak_rss_mb=%.1f "
                  "draw_calls=%zu samples=%d",
                  firstMs, static_cast<unsigned long long>(frames), fps, cpuMs,
                  static_cast<double>(usage.ru_maxrss) / 1024.0, game.drawCalls(), game.samples());
    out << line << std::endl;
}

} // namespace

std::optional<int> runDesktop(const headless::HeadlessOptions& options, const DesktopOptions& desktop,
                              const runtime::GameHooks& hooks, std::ostream& out, std::ostream& err,
                              std::string& noDisplay) {
    const std::string fitted = fitSoftwareRendererToCpus();
    core::StreamLog log(err, options.save.parent_path() / "orvball.log");
    if (!fitted.empty()) log.info(fitted);
    // Found out before a window shows; without a display the headless run takes the save again.
    std::string error;
    std::optional<replay::ReplayToWatch> watched;
    std::optional<replay::ScratchSave> scratch;
    store::SessionSave save;
    headless::HeadlessOptions playing = options;
    if (options.replay) {
        watched = replay::loadReplay(options.save, *options.replay, log, error);
        if (watched) scratch.emplace(watched->start.store, log, error);
        if (scratch) save = scratch->take();
        playing.scene = watched ? watched->start.scene : std::string{};
        playing.autopilot = false;
        playing.positionServer.clear();
        playing.recordReplays = false;
        playing.flushJournal.reset();
    } else {
        save = store::openSessionSave(options.save, log, error);
    }
    if (!save.store) {
        log.error(error);
        return 1;
    }
    auto window = DesktopWindow::open("orvball", desktop.windowWidth, desktop.windowHeight, noDisplay);
    if (!window) return std::nullopt;
    log.info(std::string("desktop: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const GraphicsMemory memory = queryGraphicsMemory();
    log.info("desktop: graphics memory " + std::to_string(memory.megabytes) + " MB (" + memory.source + ")");
    if (memory.software) keepFreedMemoryForReuse();
    auto renderer = SceneRenderer::create(window->shaderHeader(), error);
    if (!renderer) {
        log.error("desktop: " + error);
        return 1;
    }
    auto content = runtime::GameContent::open(options.assets, hooks, error);
    if (!content) {
        log.error(error);
        return 1;
    }
    DesktopGame game(*window, *renderer, log, std::move(save), content->registry(), content->scenes(), hooks);
    if (desktop.unpaced) game.setUnpaced();
    game.showCorner(desktop.timing);
    if (watched) game.session().playBack(std::move(*watched));
    if (!game.session().start(playing)) return 1;
    const std::uint64_t frames = game.run({options.frames, options.seconds}, desktop.screenshot);
    if (desktop.timing) printTiming(game, desktop, frames, out);
    if (!game.screenshotError().empty()) {
        log.error(game.screenshotError());
        return 1;
    }
    if (const std::optional<int> signal = game.session().quitSignal()) return 128 + *signal;
    return 0;
}

} // namespace engine::desktop
