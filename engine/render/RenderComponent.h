// What the render components share: the scene they add themselves to, and the order they first ran.
#pragma once

#include "platform/Component.h"

#include <cstdint>

namespace engine::render {

class RenderScene;

/// The engine's render scene of a component's world. A world whose render settings are not a
/// RenderScene is a programmer's mistake (every device layer makes one): std::bad_cast.
RenderScene& renderSceneOf(const platform::Component& component);

/// Order in which render components first ran; 0 until they have. Kept by RenderScene.
class RunOrder {
public:
    std::uint64_t runOrder() const { return runOrder_; }
    void setRunOrder(std::uint64_t order) { runOrder_ = order; }

private:
    std::uint64_t runOrder_ = 0;
};

} // namespace engine::render
