// The recorded level plays of this installation, as the game's menu shows them.
#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// One recorded level play.
struct ReplayEntry {
    std::int64_t id = 0;
    std::string scene;        ///< the level's scene name
    std::string date;         ///< local date and time it began, "YYYY-MM-DD HH:MM"
    bool finished = false;    ///< the level was finished in it
    double gameSeconds = 0;   ///< the level's clock at its end (the run time when finished)
};

/// The replays kept beside the save. Watching one leaves the running scene: the device plays the
/// replay on a save of its own and then brings the player back to the menu.
class Replays {
public:
    virtual ~Replays() = default;
    /// Every kept replay, newest first; empty when none can be read.
    virtual std::vector<ReplayEntry> list() = 0;
    /// Deletes one; false when it was not there.
    virtual bool remove(std::int64_t id) = 0;
    /// Asks the device to play replay `id` now. False, with a line for the player in `refusal`,
    /// when it cannot be played (gone, damaged, or recorded by another version of the game); false
    /// with `refusal` empty when this device plays no replays here.
    virtual bool watch(std::int64_t id, std::string& refusal) = 0;
    /// The ball's path in the quickest finished run of the level `scene` that this build
    /// recorded from the level's start: one point per physics step of game time, the first where
    /// the ball was as the level's first step began. Empty when there is none, when that run kept
    /// no path, and while a replay is being watched.
    virtual std::vector<Vec3> bestRunPath(std::string_view scene) = 0;
};

} // namespace platform
