// Analytics: events about the player's progress, sent to the platform's analytics service.
#pragma once

#include <string_view>

namespace platform {

/// The analytics service. Owned by the engine. Fire and forget: the game gets nothing back, and
/// the service itself decides, by the player's consent, whether it records anything.
class Analytics {
public:
    virtual ~Analytics() = default;
    /// The player completed the level of the scene named `sceneName`.
    virtual void levelComplete(std::string_view sceneName) = 0;
};

} // namespace platform
