// A whole desktop session from the command line.
#include "engine/desktop/DesktopRun.h"

#include "engine/core/StreamLog.h"
#include "engine/desktop/DesktopGame.h"
#include "engine/scene/SceneLibrary.h"

#include <epoxy/gl.h>

namespace engine::desktop {

namespace {

constexpr int startWidth = 1280;
constexpr int startHeight = 720;

} // namespace

std::optional<int> runDesktop(const headless::HeadlessOptions& options, const headless::GameHooks& hooks,
                              std::ostream& err, std::string& noDisplay) {
    auto window = DesktopWindow::open("orvball", startWidth, startHeight, noDisplay);
    if (!window) return std::nullopt;
    core::StreamLog log(err, options.save.parent_path() / "orvball.log");
    log.info(std::string("desktop: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::string error;
    auto renderer = SceneRenderer::create(window->shaderHeader(), error);
    if (!renderer) {
        log.error("desktop: " + error);
        return 1;
    }
    platform::ComponentRegistry registry;
    headless::registerAllComponents(registry, hooks);
    auto library = scene::SceneLibrary::open(options.assets, registry);
    if (!library.library) {
        log.error(library.error);
        return 1;
    }
    DesktopGame game(*window, *renderer, log, options.save, registry, *library.library);
    game.config().positionServer = options.positionServer;
    game.config().storePage = options.storePage;
    game.config().privacyPolicy = options.privacyPolicy;
    game.setAutopilot(options.autopilot);
    if (game.engine().loadSceneNow(options.scene)) return 1;
    game.run(options.frames);
    return 0;
}

} // namespace engine::desktop
