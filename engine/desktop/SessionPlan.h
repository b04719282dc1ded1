// What one session in the window plays on: the player's save, or a replay on a save of its own.
#pragma once

#include "engine/replay/ReplayToWatch.h"
#include "engine/runtime/GameSession.h"
#include "engine/store/SessionSave.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine::desktop {

/// The desktop window and the browser page play one session after another on it: the player's
/// game, a replay asked for from its menu, the game again in the scene it was asked from.
struct SessionPlan {
    std::optional<replay::ReplayToWatch> watched;
    std::unique_ptr<replay::ScratchSave> scratch;  ///< outlives the session on it
    store::SessionSave save;
    runtime::SessionOptions playing;
};

/// The session `options` play, or, with `watch`, the one that watches that replay of the save's
/// replays file. Without a store in the plan's save, `error` says why.
std::unique_ptr<SessionPlan> planSession(const runtime::SessionOptions& options, std::optional<std::int64_t> watch,
                                         platform::Log& log, std::string& error);

} // namespace engine::desktop
