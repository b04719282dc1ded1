// Scenes built by test code instead of scene files, for engine tests that need no files.
#include "tests/support/CodeScenes.h"

namespace tests {

namespace {

// One prepared scene. It owns a copy of the scene's builder but only refers to the template map of
// its CodeScenes, which must therefore outlive the plan; a template added after prepare() is still
// found.
class CodePlan final : public engine::core::ScenePlan {
public:
    CodePlan(CodeScenes::Builder build, const std::map<std::string, CodeScenes::TemplateBuilder, std::less<>>& templates)
        : build_(std::move(build)), templates_(templates) {}

    void build(engine::core::Engine& engine) override {
        // An empty std::function would throw when called, so a scene added without a builder
        // simply builds nothing.
        if (build_) build_(engine);
    }
    engine::core::SceneObject* buildTemplate(std::string_view name, engine::core::Engine& engine) override {
        auto it = templates_.find(name);
        return it == templates_.end() ? nullptr : it->second(engine);
    }

private:
    CodeScenes::Builder build_;
    const std::map<std::string, CodeScenes::TemplateBuilder, std::less<>>& templates_;
};

} // namespace

std::unique_ptr<engine::core::ScenePlan> CodeScenes::prepare(std::string_view name, std::string& error) {
    // Failures are looked up first, so failScene() wins over a scene added under the same name and
    // also works for a name that was never added.
    if (auto failure = failures_.find(name); failure != failures_.end()) {
        error = failure->second;
        return nullptr;
    }
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        error = "no code scene \"" + std::string(name) + "\"";
        return nullptr;
    }
    return std::make_unique<CodePlan>(it->second, templates_);
}

} // namespace tests
