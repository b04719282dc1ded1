// What a replay holds of each frame and of the moment its level started.
#pragma once

#include "engine/core/Engine.h"
#include "engine/store/StoredValue.h"
#include "engine/ui/PlayerActions.h"
#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::replay {

/// The axes that platform::Input names, in this order.
inline constexpr std::array<const char*, 4> inputAxes{"Horizontal", "Vertical", "Horizontal2", "Vertical2"};

/// Everything the game reads from platform::Input in one frame.
struct InputValues {
    std::array<float, inputAxes.size()> axes{};
    platform::Vec3 acceleration{0.0f, 0.0f, -1.0f};
    bool back = false;
    bool operator==(const InputValues&) const = default;
};

/// A press of a control between frames (see ui::PlayerActions).
struct Action {
    ui::ActionKind kind = ui::ActionKind::Press;
    ui::ObjectPath control;
    bool operator==(const Action&) const = default;
};

/// One frame as the device handed it to the game: its unscaled seconds, the player's actions
/// before it, then the input it read.
struct ReplayFrame {
    float seconds = 0.0f;
    std::vector<Action> actions;
    InputValues input;
    bool operator==(const ReplayFrame&) const = default;
};

/// The state a level play started from: all a scene's first frame can see of what went before.
struct LevelStart {
    std::string scene;
    store::StoredValues store;     ///< the whole save, before the scene's components read it
    core::FrameTiming timing;
    std::uint32_t seed = 0;        ///< the random generator starts over from it
    bool operator==(const LevelStart&) const = default;
};

} // namespace engine::replay
