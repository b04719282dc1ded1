// A whole headless run from the command line: load a scene, play frames, print the summary.
#include "engine/headless/HeadlessRun.h"

#include "engine/core/StreamLog.h"
#include "engine/scene/SceneLibrary.h"

#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace engine::headless {

namespace {

std::uint64_t framesToRun(const HeadlessOptions& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) return static_cast<std::uint64_t>(std::llround(*options.seconds / options.dt));
    if (options.autopilot) return static_cast<std::uint64_t>(std::llround(autopilotSecondsCap / options.dt));
    return 0;
}

// The controller's flow state once the finish was touched.
constexpr const char* levelDoneState = "leveldone";

std::string fixed(double value, int digits) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(digits) << value;
    return text.str();
}

} // namespace

int runHeadless(const HeadlessOptions& options, const GameHooks& hooks, std::ostream& out, std::ostream& err) {
    core::StreamLog log(err, options.save.parent_path() / "orvball.log");
    InputScript script;
    if (options.input) {
        std::string error;
        if (!InputScript::load(options.input->string(), script, error)) {
            log.error(error);
            return 1;
        }
    }
    platform::ComponentRegistry registry;
    registerAllComponents(registry, hooks);
    auto library = scene::SceneLibrary::open(options.assets, registry);
    if (!library.library) {
        log.error(library.error);
        return 1;
    }
    HeadlessGame game(log, options.save, registry, *library.library, hooks, options.seed);
    game.config().positionServer = options.positionServer;
    game.config().storePage = options.storePage;
    game.config().privacyPolicy = options.privacyPolicy;
    game.input().setScript(std::move(script));
    game.setAutopilot(options.autopilot);
    if (game.engine().loadSceneNow(options.scene)) return 1;

    const std::uint64_t limit = framesToRun(options);
    const auto started = std::chrono::steady_clock::now();
    std::uint64_t frames = 0;
    bool finished = false;
    while (frames < limit && !finished && !game.engine().quitRequested()) {
        game.frame(options.dt);
        ++frames;
        finished = options.autopilot && game.flowState() == levelDoneState;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << "scene=" << game.engine().activeName() << " frames=" << frames
        << " game_s=" << fixed(static_cast<double>(frames) * options.dt, 3) << " wall_s=" << fixed(wall, 3)
        << " state=" << game.flowState() << std::endl;
    if (options.autopilot && !finished && !options.frames && !options.seconds && !game.engine().quitRequested()) {
        log.error("autopilot: the level \"" + options.scene + "\" was not finished within " +
                  fixed(autopilotSecondsCap / 60.0, 0) + " minutes of game time");
        return 3;
    }
    return 0;
}

} // namespace engine::headless
