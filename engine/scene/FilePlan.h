// A scene read from files and checked: builds its objects, and copies of its templates, on demand.
#pragma once

#include "engine/core/SceneSource.h"
#include "engine/scene/ObjectTree.h"

#include <map>
#include <string>
#include <string_view>

namespace engine::scene {

/// The checked descriptions of one scene and of every template it may copy (its own and the
/// build's shared ones). Building cannot fail. Uses the registry's types and fields: the
/// registry must outlive the plan.
class FilePlan final : public core::ScenePlan {
public:
    FilePlan(ObjectTree scene, std::map<std::string, ObjectTree, std::less<>> templates);

    /// Once: the scene's own descriptions are let go once built.
    void build(core::Engine& engine) override;
    core::SceneObject* buildTemplate(std::string_view name, core::Engine& engine) override;

private:
    ObjectTree scene_;
    std::map<std::string, ObjectTree, std::less<>> templates_;
};

} // namespace engine::scene
