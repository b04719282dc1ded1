// The engine's bookkeeping for one attached component.
#pragma once

#include "engine/core/ScreenElement.h"
#include "platform/Component.h"

#include <memory>

namespace engine::core {

class SceneObject;

/// Lifecycle state of one component; owned by its object, listed by the engine in creation order.
struct ComponentSlot {
    std::unique_ptr<platform::Component> component;
    SceneObject* owner = nullptr;
    bool awoken = false;   ///< awake() has run
    bool running = false;  ///< onEnable() has run and onDisable() has not since
    bool started = false;  ///< start() has run
    bool destroyed = false;
    /// The component as a screen element (a widget), found once when it is attached; else null.
    const ScreenElement* screenElement = nullptr;
    unsigned char unusedCallbacks = 0;  ///< FrameCallback bits whose base-class default ran
};

} // namespace engine::core
