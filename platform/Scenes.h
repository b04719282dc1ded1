// Scene loading by name or build index.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The scenes of the build, in build order (index 0 is the menu scene). Loading replaces the
/// current scene at the end of the frame; only the store survives it. A failed load (unknown
/// name, bad scene file) logs one error and keeps the current scene running.
class Scenes {
public:
    virtual ~Scenes() = default;
    /// Requests the scene of this name; false (and one error line) when the build has none.
    virtual bool load(std::string_view name) = 0;
    /// Requests the scene at this build index; false (and one error line) when out of range.
    virtual bool load(int index) = 0;
    /// Name of the running scene.
    virtual const std::string& activeName() const = 0;
    /// Build index of the running scene.
    virtual int activeIndex() const = 0;
    /// Number of scenes in the build.
    virtual int count() const = 0;
};

} // namespace platform
