// What marks a component as part of the screen's layout, so the engine can tell its changes apart.
#pragma once

namespace engine::core {

/// A component that is laid out on the screen (the widgets). The engine counts them in each
/// object's subtree: only a change that touches one (made, destroyed, shown, hidden, enabled,
/// moved) changes the engine's screen version, and a layout can pass over the subtrees that hold
/// none. A component type derives from this beside its platform interface.
class ScreenElement {
public:
    virtual ~ScreenElement() = default;
};

} // namespace engine::core
