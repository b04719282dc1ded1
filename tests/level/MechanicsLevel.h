// The test level "mechanics" in play: platforms, rotators, teleport, hazards, culling and helpers.
#pragma once

#include "tests/ball/ContactLevel.h"

#include <string>

namespace tests {

/// The level "mechanics" of the build, loaded; each test runs its frames of `contactDt`.
class MechanicsLevel : public ContactLevel {
protected:
    void SetUp() override { load("mechanics"); }
    template <class C> C& component(const std::string& name) { return *object(name).getComponent<C>(); }
    /// Whether an object of this name is still in the scene.
    bool exists(const std::string& name) { return engine().find(name) != nullptr; }
};

} // namespace tests
