// Applies a scene's overrides to the objects of its layout: set keys and fields, or remove objects.
#pragma once

#include "engine/scene/ObjectTree.h"
#include "engine/scene/TreeReader.h"

#include <nlohmann/json.hpp>

namespace engine::scene {

/// Applies the JSON array `overrides` (from file `source`, shown as `file`) to `tree` in order.
/// Each names an object by path from the roots and either removes it with its children or sets
/// tag, active, position, rotation, scale and component fields by type. Throws SceneError when a
/// path names no object, or a component type the object does not carry.
void applyLayoutOverrides(const nlohmann::json& overrides, int source, std::string_view file, ObjectTree& tree,
                          const TreeReader& reader, const platform::ComponentRegistry& registry);

} // namespace engine::scene
