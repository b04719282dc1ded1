// Resolves the object references of a tree and checks that each names an object that fits.
#pragma once

#include "engine/scene/ObjectTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::scene {

/// Sets the target of every Link in `tree`. Throws SceneError when a path names no object, is
/// ambiguous, or names an object without a component that a Component field accepts. `files`
/// are the shown file names by source index; `templateName` is set when `tree` is a template.
void resolveLinks(ObjectTree& tree, const platform::ComponentRegistry& registry, const std::vector<std::string>& files,
                  std::string_view templateName);

} // namespace engine::scene
