// What a game is made of for the engine: its component types and its scenes, opened once.
#include "engine/runtime/GameContent.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/bullet/PhysicsComponents.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine::runtime {

// Fills a component registry, then opens the scene library on that same registry. Registration has
// to come first, because the library is handed the registry as it opens. The game's own types
// follow the engine's, and an empty hook adds none.
void registerComponents(platform::ComponentRegistry& registry, const GameHooks& hooks) {
    bullet::registerPhysicsComponents(registry);
    ui::registerUiComponents(registry);
    render::registerRenderComponents(registry);
    animation::registerAnimationComponents(registry);
    navigation::registerNavigationComponents(registry);
    audio::registerAudioComponents(registry);
    if (hooks.registerComponents) hooks.registerComponents(registry);
}

std::unique_ptr<GameContent> GameContent::open(const std::filesystem::path& assets, const GameHooks& hooks,
                                               std::string& error) {
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<GameContent> content(new GameContent);
    registerComponents(content->registry_, hooks);
    // The registry passed here is the member inside the heap object, so its address stays the same
    // when the pointer is returned to the caller.
    auto opened = scene::SceneLibrary::open(assets, content->registry_);
    if (!opened.library) {
        error = opened.error;
        return nullptr;
    }
    content->library_ = std::move(opened.library);
    return content;
}

} // namespace engine::runtime
