// What the build configures for the game: the addresses of the services and pages outside it.
#pragma once

#include <string>

namespace platform {

/// Build configuration, set by the device layer before the first scene loads (the build's
/// defaults, then command-line overrides). Read-only to the game.
struct Config {
    /// Base address of the position server: scheme, host and folder, ending in "/"
    /// ("http://127.0.0.1:8740/orvball/"); request addresses are this plus a path.
    std::string positionServer;
    /// The game's page in the platform's app store, opened to rate or update the game.
    std::string storePage;
    /// The privacy-policy web page.
    std::string privacyPolicy;
};

} // namespace platform
