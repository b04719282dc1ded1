// The real game with no window, GPU or sound device: a game session on headless devices.
#include "engine/headless/HeadlessGame.h"

namespace engine::headless {

HeadlessGame::HeadlessGame(platform::Log& log, const std::filesystem::path& savePath,
                           const platform::ComponentRegistry& registry, core::SceneSource& scenes,
                           runtime::GameHooks hooks, std::uint32_t seed)
    : HeadlessGame(log, store::SessionSave{nullptr, std::make_unique<store::SqliteStore>(savePath, log)}, registry,
                   scenes, std::move(hooks), seed) {}

// The devices are declared before session_, so they exist when it receives them and are destroyed
// after it.
HeadlessGame::HeadlessGame(platform::Log& log, store::SessionSave save, const platform::ComponentRegistry& registry,
                           core::SceneSource& scenes, runtime::GameHooks hooks, std::uint32_t seed)
    : log_(log),
      session_(log, registry, scenes, std::move(hooks),
               runtime::SessionDevices{input_, display_, controls_,
                                       [this](std::optional<platform::Vec3> tilt) {
                                           if (tilt) input_.setAcceleration(*tilt);
                                           // With a tilt, the on-screen joysticks take precedence
                                           // over scripted axes; without one they are detached,
                                           // and the last acceleration stays.
                                           input_.setControls(tilt ? &controls_ : nullptr);
                                       },
                                       seed, std::pair{screenWidth, screenHeight}},
               std::move(save)) {
    // Set in the body because presses go to session_, which must be built first.
    input_.setPressHandler([this](const std::string& widget) { return session_.pressWidget(widget); });
}

void HeadlessGame::frame(float seconds) {
    // Input comes before the session's frame, so presses and axis values due now are seen in this
    // same frame.
    for (const std::string& line : input_.beginFrame(engine().time().frameCount())) log_.error(line);
    session_.frame(seconds);
    // There is no window to take an aspect ratio from, so a fixed one decides what counts as
    // visible.
    session_.render().updateVisibility(render::RenderScene::headlessAspect);
}

} // namespace engine::headless
