// Clips from the resource catalogue, read once per engine and shared by every object that plays them.
#pragma once

#include "engine/animation/Clip.h"
#include "engine/core/SceneSource.h"
#include "platform/Log.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::animation {

/// Catalogue clips by name. Each is read the first time it is asked for; a clip that the catalogue
/// lacks or whose file has a fault is reported once (not once per monster that plays it) and
/// stays missing. One per engine (Engine::shared).
class ClipLibrary {
public:
    /// The clip called `name`, or nullptr; `who` starts the one report ("Animation on \"X\": ").
    const Clip* get(std::string_view name, const core::SceneSource& scenes, platform::Log& log, const std::string& who);

private:
    std::map<std::string, std::unique_ptr<const Clip>, std::less<>> clips_;
};

} // namespace engine::animation
