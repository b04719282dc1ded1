// The local games service: profile, achievements and leaderboards in a SQLite file beside the save.
#pragma once

#include "engine/store/SqliteConnection.h"
#include "platform/GamesService.h"
#include "platform/Log.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::games {

/// A platform::GamesService kept on this device in one SQLite file: the signed-in profile, each
/// unlocked achievement with the moment it was unlocked, and per leaderboard the best (lowest)
/// score with its date. Requests are queued and carried out, with their callbacks, by
/// deliverCompleted(), which the device layer calls at the start of each frame. A damaged file is
/// renamed aside (never deleted) and a fresh one started; a file that cannot be opened at all is
/// logged once and the service then refuses every request. Game thread only.
class LocalGamesService final : public platform::GamesService {
public:
    /// How the service behaves; tests use it to make the platform say no.
    struct Options {
        /// Every sign-in fails.
        bool refuseSignIn = false;
    };

    /// "games.db" in the folder of the save file `savePath`.
    static std::filesystem::path besideSave(const std::filesystem::path& savePath);

    /// Opens (or creates) `file`, with the default options. `log` outlives the service.
    LocalGamesService(std::filesystem::path file, platform::Log& log);
    ~LocalGamesService() override;
    LocalGamesService(const LocalGamesService&) = delete;
    LocalGamesService& operator=(const LocalGamesService&) = delete;

    bool signedIn() const override { return signedIn_; }
    void signIn(Done done) override;
    void reportProgress(std::string_view achievement, double percent, Done done) override;
    void reportScore(std::int64_t score, std::string_view leaderboard, Done done) override;
    void showAchievements() override;
    void loadRecords(std::function<void(const platform::GamesRecords&)> done) override;

    /// Carries out the requests made before this call, in order, and calls their callbacks.
    /// Requests made by those callbacks wait for the next call.
    void deliverCompleted();
    /// Whether requests wait for deliverCompleted().
    bool hasQueued() const { return !queue_.empty(); }
    /// What shows the achievements screen; the device layer sets it. Without it nothing shows.
    void setScreenOpener(std::function<void()> open) { openScreen_ = std::move(open); }
    /// Changes the options from the next request on.
    void setOptions(Options options) { options_ = options; }
    /// Signs the player out, as the platform's own settings would.
    void signOut();
    const std::filesystem::path& file() const { return file_; }

private:
    bool open();
    bool signInNow();
    bool unlockNow(const std::string& achievement, double percent);
    bool recordScoreNow(std::int64_t score, const std::string& leaderboard);
    platform::GamesRecords readRecords();
    bool failed(const char* what, const std::optional<store::SqliteError>& error);

    std::filesystem::path file_;
    platform::Log& log_;
    Options options_;
    std::unique_ptr<store::SqliteConnection> db_;
    bool signedIn_ = false;
    std::vector<std::function<void()>> queue_;
    std::function<void()> openScreen_;
};

} // namespace engine::games
