// The engine's access to the parts of a component that only the engine may set.
#pragma once

#include "platform/Component.h"

namespace platform {

/// Binds components to their object and host; used by the engine alone.
class ComponentAccess {
public:
    static void bind(Component& component, Object& object, ComponentHost& host) {
        component.object_ = &object;
        component.host_ = &host;
    }
    static void setEnabledFlag(Component& component, bool enabled) { component.enabled_ = enabled; }
};

} // namespace platform
