// What several benchmarks share: a log that keeps quiet and one empty scene to build into by code.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneSource.h"
#include "platform/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

/// Drops every line, so that logging does not show in the figures.
class NoLog final : public platform::Log {
public:
    void info(std::string_view) override {}
    void error(std::string_view) override {}
};

/// One empty scene, "bench"; the benchmark builds its objects by code.
class EmptyScene final : public engine::core::SceneSource {
public:
    const std::vector<std::string>& sceneNames() const override { return names_; }
    std::unique_ptr<engine::core::ScenePlan> prepare(std::string_view, std::string&) override {
        return std::make_unique<Plan>();
    }

private:
    struct Plan final : engine::core::ScenePlan {
        void build(engine::core::Engine&) override {}
        engine::core::SceneObject* buildTemplate(std::string_view, engine::core::Engine&) override { return nullptr; }
    };
    std::vector<std::string> names_{"bench"};
};

} // namespace bench
