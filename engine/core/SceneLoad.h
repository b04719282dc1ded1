// How loading a scene went: loaded, or failed with the message that was logged.
#pragma once

#include <string>
#include <utility>

namespace engine::core {

/// The result of Engine::loadSceneNow. Deliberately not convertible to bool: ask ok() or failed().
class SceneLoad {
public:
    static SceneLoad loaded() { return SceneLoad(true, {}); }
    static SceneLoad failedWith(std::string error) { return SceneLoad(false, std::move(error)); }

    bool ok() const { return ok_; }
    bool failed() const { return !ok_; }
    /// Why it failed (naming the scene file and the place); empty when it loaded.
    const std::string& error() const { return error_; }

private:
    SceneLoad(bool ok, std::string error) : ok_(ok), error_(std::move(error)) {}
    bool ok_;
    std::string error_;
};

} // namespace engine::core
