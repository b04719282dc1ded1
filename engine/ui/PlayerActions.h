// The player's own presses of on-screen controls, as they happen between frames, for a recorder.
#pragma once

#include "platform/Object.h"
#include "platform/World.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::ui {

/// What a player did to a control: held a direction button (its press operation ran), let go of
/// it (its release ran), or pressed a Button or Toggle.
enum class ActionKind : std::uint8_t { Hold = 1, Release = 2, Press = 3 };

/// Where an object sits: its root's place among the scene's roots, then each child's place
/// under its parent. Stable for the same scene built the same way, unlike names, which repeat.
using ObjectPath = std::vector<std::uint32_t>;

/// The path of `object` below `roots` (Engine::roots()); empty when it is not below them.
ObjectPath pathOf(const platform::Object& object, const std::vector<platform::Object*>& roots);
/// The object at `path` below `roots`, or nullptr when the path leads nowhere.
platform::Object* objectAt(const ObjectPath& path, const std::vector<platform::Object*>& roots);

/// One per engine (Engine::shared): the controls tell it what the player did; a recorder listens.
/// Only the outermost action between frames counts: what game code does during a frame, and the
/// controls that a pressed button hides or shows in turn, follow from the recorded action itself.
class PlayerActions {
public:
    using Listener = std::function<void(ActionKind kind, const platform::Object& control)>;
    void listen(Listener listener) { listener_ = std::move(listener); }
    /// The actions of `world`'s engine.
    static PlayerActions& of(platform::World& world);

    /// Marks the action's extent: construct before the control calls its operations.
    class Scope {
    public:
        Scope(PlayerActions& actions, bool betweenFrames, ActionKind kind, const platform::Object& control);
        ~Scope() { --actions_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PlayerActions& actions_;
    };

private:
    Listener listener_;
    int depth_ = 0;
};

} // namespace engine::ui
