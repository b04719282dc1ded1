// The player's own presses of on-screen controls, as they happen between frames, for a recorder.
#include "engine/ui/PlayerActions.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine::ui {

// Converts objects to index paths and back, and reports the outermost player action to the
// listener. pathOf() climbs from the object to its root and objectAt() descends by the same
// indices, so a path fits only while roots and children keep their order.
ObjectPath pathOf(const platform::Object& object, const std::vector<platform::Object*>& roots) {
    ObjectPath reversed;
    const platform::Object* at = &object;
    while (const platform::Object* parent = at->parent()) {
        std::uint32_t index = 0;
        while (index < parent->childCount() && parent->child(index) != at) ++index;
        if (index == parent->childCount()) return {};
        reversed.push_back(index);
        at = parent;
    }
    const auto root = std::find(roots.begin(), roots.end(), at);
    if (root == roots.end()) return {};
    reversed.push_back(static_cast<std::uint32_t>(root - roots.begin()));
    // The climb collects the deepest index first: 1, 0, 2 becomes {2, 0, 1}, meaning root 2, its
    // child 0, then child 1.
    return ObjectPath(reversed.rbegin(), reversed.rend());
}

platform::Object* objectAt(const ObjectPath& path, const std::vector<platform::Object*>& roots) {
    if (path.empty() || path[0] >= roots.size()) return nullptr;
    platform::Object* at = roots[path[0]];
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (path[i] >= at->childCount()) return nullptr;
        at = at->child(path[i]);
    }
    return at;
}

PlayerActions& PlayerActions::of(platform::World& world) {
    return dynamic_cast<core::Engine&>(world).shared<PlayerActions>();
}

PlayerActions::Scope::Scope(PlayerActions& actions, bool betweenFrames, ActionKind kind,
                            const platform::Object& control)
    : actions_(actions) {
    // The increment must stay first in the condition: the destructor always decrements, and an
    // action inside a frame must also silence the ones nested in it.
    if (actions_.depth_++ == 0 && betweenFrames && actions_.listener_) actions_.listener_(kind, control);
}

} // namespace engine::ui
