// A whole desktop session from the command line.
#include "engine/desktop/DesktopRun.h"

#include "engine/core/StreamLog.h"
#include "engine/desktop/DesktopGame.h"
#include "engine/desktop/DrawWarmUp.h"
#include "engine/desktop/GraphicsMemory.h"
#include "engine/desktop/RenderQuality.h"
#include "engine/desktop/SessionPlan.h"
#include "engine/desktop/SoftwareGl.h"
#include "engine/runtime/GameContent.h"
#include "engine/replay/ReplayToWatch.h"
#include "engine/store/SessionSave.h"

#include "engine/desktop/Gl.h"
#include <sys/resource.h>

#include <cstdio>
#include <future>
#include <ostream>

namespace engine::desktop {

namespace {

using Clock = std::chrono::steady_clock;

/// When each step of the start was done: the window (with the GL driver loaded), the renderer's
/// shaders compiled, the game's content opened, the level loaded. The rest up to the first frame
/// is that frame, which with a software renderer and an empty shader cache is mostly the driver
/// building each program's code at its first draw.
struct StartupMarks {
    Clock::time_point window, renderer, content, session;
};

void printStartup(const StartupMarks& marks, const DesktopOptions& desktop, std::ostream& out) {
    const auto ms = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - desktop.startedAt).count(); };
    char line[200];
    std::snprintf(line, sizeof line, "startup: window_ms=%.1f renderer_ms=%.1f content_ms=%.1f level_ms=%.1f",
                  ms(marks.window), ms(marks.renderer), ms(marks.content), ms(marks.session));
    out << line << std::endl;
}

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
    const DesktopGame::FrameSplit& split = game.frameSplit();
    const double perFrameMs = split.frames > 0 ? 1000.0 / static_cast<double>(split.frames) : 0.0;
    char line[320];
    // ru_maxrss is in kilobytes on Linux.
    std::snprintf(line, sizeof line,
                  "timing: first_frame_ms=%.1f frames=%llu fps=%.1f cpu_ms_per_frame=%.2f peak_rss_mb=%.1f "
                  "draw_calls=%zu samples=%d update_ms=%.2f draw_ms=%.2f ui_ms=%.2f swap_ms=%.2f",
                  firstMs, static_cast<unsigned long long>(frames), fps, cpuMs,
                  static_cast<double>(usage.ru_maxrss) / 1024.0, game.drawCalls(), game.samples(),
                  split.updateSeconds * perFrameMs, split.drawSeconds * perFrameMs, split.uiSeconds * perFrameMs,
                  split.swapSeconds * perFrameMs);
    out << line << std::endl;
}

} // namespace

std::optional<int> runDesktop(const headless::HeadlessOptions& options, const DesktopOptions& desktop,
                              const runtime::GameHooks& hooks, std::ostream& out, std::ostream& err,
                              std::string& noDisplay) {
    const std::string fitted = fitSoftwareRendererToCpus();
    core::StreamLog log(err, options.save.parent_path() / "orvball.log");
    if (!fitted.empty()) log.info(fitted);
    // The UI's glyphs are rasterized while the window opens and the GL driver loads.
    std::future<BakedFonts> fonts = std::async(std::launch::async, &BakedFonts::bake);
    // Found out before a window shows; without a display the headless run takes the save again.
    std::string error;
    std::optional<std::int64_t> watch = options.replay;
    std::unique_ptr<SessionPlan> plan = planSession(options, watch, log, error);
    if (!plan->save.store) {
        log.error(error);
        return 1;
    }
    // The window's own depth buffer (four bytes a pixel) serves only a quality level that draws
    // straight into it; when the save says the game starts at another, the window has none.
    const std::optional<int> quality =
        hooks.savedQualityLevel ? hooks.savedQualityLevel(*plan->save.store) : std::optional<int>{};
    auto window = DesktopWindow::open("orvball", desktop.windowWidth, desktop.windowHeight, noDisplay,
                                      !quality || drawsIntoWindow(*quality));
    if (!window) return std::nullopt;
    StartupMarks marks;
    marks.window = Clock::now();
    log.info(std::string("desktop: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const GraphicsMemory memory = queryGraphicsMemory();
    log.info("desktop: graphics memory " + std::to_string(memory.megabytes) + " MB (" + memory.source + ")");
    if (memory.software) keepFreedMemoryForReuse();
    const int firstLevel = quality.value_or(0);
    const RenderQuality& firstQuality = qualityAt(firstLevel);
    // A software renderer's first start builds its drawing code beside the loading (see DrawWarmUp),
    // for the level as the display will draw it.
    std::unique_ptr<DrawWarmUp> warmUp =
        memory.software ? DrawWarmUp::start(*window, window->shaderHeader(), drawnQuality(firstLevel, firstLevel, memory.software))
                        : nullptr;
    if (warmUp) log.info("desktop: first start: the first frame's drawing is built on " +
                         std::to_string(warmUp->threads()) + " threads");
    auto renderer = SceneRenderer::create(window->shaderHeader(), error, firstQuality);
    if (!renderer) {
        log.error("desktop: " + error);
        return 1;
    }
    renderer->warmUpWith(std::move(warmUp));
    marks.renderer = Clock::now();
    auto content = runtime::GameContent::open(options.assets, hooks, error);
    if (!content) {
        log.error(error);
        return 1;
    }
    marks.content = Clock::now();
    // A replay asked for from the game's menu plays in this window, then the game goes on in the
    // scene it was asked from.
    std::string backTo;
    while (true) {
        std::optional<std::int64_t> asked;
        {
            DesktopGame game(*window, *renderer, log, std::move(plan->save), content->registry(), content->scenes(), hooks,
                             fonts.valid() ? fonts.get() : BakedFonts::bake());
            if (desktop.unpaced) game.setUnpaced();
            game.showCorner(desktop.timing);
            if (plan->watched) {
                game.session().playBack(std::move(*plan->watched));
            } else {
                game.session().localReplays().watchWith([&game] { game.engine().quit(); });
            }
            if (!game.session().start(plan->playing)) return 1;
            marks.session = Clock::now();
            const std::uint64_t frames = game.run({options.frames, options.seconds}, desktop.screenshot);
            if (desktop.timing) {
                printStartup(marks, desktop, out);
                printTiming(game, desktop, frames, out);
            }
            if (!game.screenshotError().empty()) {
                log.error(game.screenshotError());
                return 1;
            }
            if (const std::optional<int> signal = game.session().quitSignal()) return 128 + *signal;
            asked = watch ? std::nullopt : game.session().localReplays().watchAsked();
            if (asked) backTo = game.engine().activeName();
        }
        if (watch && backTo.empty()) return 0;
        if (!watch && !asked) return 0;
        watch = asked;
        headless::HeadlessOptions next = options;
        next.scene = backTo;
        plan = planSession(next, watch, log, error);
        if (!plan->save.store) {
            // A replay that cannot be played leaves the player in the game.
            log.error(error);
            watch.reset();
            plan = planSession(next, std::nullopt, log, error);
            if (!plan->save.store) {
                log.error(error);
                return 1;
            }
        }
        if (!watch) backTo.clear();
    }
}

} // namespace engine::desktop
