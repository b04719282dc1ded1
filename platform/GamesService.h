// The games service: the player's profile, achievements and leaderboards on the platform.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

/// The best score of one leaderboard.
struct LeaderboardBest {
    /// The score as reported (for run times, milliseconds: lower is better).
    std::int64_t score = 0;
    /// When it was reported, UTC, "YYYY-MM-DD HH:MM:SS".
    std::string date;
};

/// What the service holds for the signed-in player.
struct GamesRecords {
    /// Unlocked achievement identifier to the moment it was unlocked (UTC, as LeaderboardBest::date).
    std::map<std::string, std::string, std::less<>> unlocked;
    /// Leaderboard identifier to the player's best score on it.
    std::map<std::string, LeaderboardBest, std::less<>> best;
};

/// The platform's games service. Owned by the engine; call it on the game thread. Requests
/// complete later, never inside the call: their callbacks run on the game thread at the start of
/// a following frame, before that frame's callbacks. A callback may be empty. Nothing is queued
/// for a player who is not signed in: such reports fail.
class GamesService {
public:
    /// Receives whether the request succeeded.
    using Done = std::function<void(bool success)>;

    virtual ~GamesService() = default;
    /// Whether a player is signed in now.
    virtual bool signedIn() const = 0;
    /// Signs the local player in; `done` gets false when the service refused.
    virtual void signIn(Done done) = 0;
    /// Sets an achievement's progress in percent (0 to 100; 100 unlocks it, and an unlocked one
    /// stays unlocked).
    virtual void reportProgress(std::string_view achievement, double percent, Done done) = 0;
    /// Reports a score to a leaderboard; the service keeps each player's best.
    virtual void reportScore(std::int64_t score, std::string_view leaderboard, Done done) = 0;
    /// Opens the service's achievements screen over the game (nothing while signed out).
    virtual void showAchievements() = 0;
    /// Reads the signed-in player's records; empty records while signed out.
    virtual void loadRecords(std::function<void(const GamesRecords&)> done) = 0;
};

} // namespace platform
