// What the page's address asks of a game: "?scene=level1e&autopilot=1&save=NAME".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::web {

/// The options of the page's address. A save name maps to a folder of its own in the browser's
/// store only after the check in parsePageOptions; a scene name is only ever looked up in the
/// build's list of scenes.
struct PageOptions {
    std::string scene;            ///< scene to start; empty for the game's first scene
    bool autopilot = false;       ///< the built-in player plays the scene's route
    std::string save = "default"; ///< which save: 1 to 32 letters, digits, '-' or '_'
    /// For tests and measurements: each animation frame plays this many frames of 1/60 s,
    /// whatever the clock, and draws the last; 0 plays in real time.
    int speed = 0;
};

/// Parses a query string (with or without its leading '?'): `scene`, `autopilot` (1/true or
/// 0/false), `save` and `speed` (0 to 240), each at most once, percent-encoded or not; other keys are ignored, as
/// the page may carry its own. Returns nothing, with one line in `error` naming the option and
/// what was expected, on a bad value.
std::optional<PageOptions> parsePageOptions(std::string_view query, std::string& error);

} // namespace engine::web
