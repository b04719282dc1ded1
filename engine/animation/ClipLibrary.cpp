// Clips from the resource catalogue, read once per engine and shared by every object that plays them.
#include "engine/animation/ClipLibrary.h"

#include "engine/animation/ClipFile.h"

#include <exception>

namespace engine::animation {

const Clip* ClipLibrary::get(std::string_view name, const core::SceneSource& scenes, platform::Log& log,
                             const std::string& who) {
    if (const auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::unique_ptr<const Clip> clip;
    if (const auto file = scenes.resourceFile(platform::ResourceKind::Clip, name); !file) {
        log.error(who + "no clip \"" + std::string(name) + "\" in the resource catalogue");
    } else {
        try {
            clip = std::make_unique<const Clip>(readClipFile(*file, file->generic_string()));
        } catch (const std::exception& e) {
            log.error(who + e.what());
        }
    }
    const Clip* result = clip.get();
    clips_.emplace(std::string(name), std::move(clip));
    return result;
}

} // namespace engine::animation
