// Runs the component types' own checks on the configurations a tree holds, before it is built.
#pragma once

#include "engine/scene/ObjectTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::scene {

/// For each component of a type with a check, configures a loose instance from the tree's field
/// values (references stay empty) and throws SceneError with the check's complaint, naming the
/// object's path. `defaultSource` names the file of a component that sets no field; `files` and
/// `templateName` are as for resolveLinks.
void checkConfigurations(const ObjectTree& tree, const std::vector<std::string>& files, int defaultSource,
                         std::string_view templateName);

} // namespace engine::scene
