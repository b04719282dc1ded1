// The recorded level plays of this installation, as the game's menu shows them.
#pragma once

#include <cstdint>
#include <string>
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
    /// Asks the device to play replay `id` now; false when this device cannot.
    virtual bool watch(std::int64_t id) = 0;
};

} // namespace platform
