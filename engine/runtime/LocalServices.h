// The services every device layer runs on this machine: the save store, analytics and games beside it, HTTP.
#pragma once

#include "engine/analytics/LocalAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/NumberCulture.h"
#include "engine/games/LocalGamesService.h"
#include "engine/http/HttpClient.h"
#if defined(__EMSCRIPTEN__)
#include "engine/web/FetchHttp.h"
#endif
#include "engine/store/FlushJournal.h"
#include "engine/store/SessionSave.h"
#include "engine/store/SqliteStore.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/Store.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine::runtime {

/// The HTTP GET service of this build: the browser's fetch in the browser, the worker pool elsewhere.
#if defined(__EMSCRIPTEN__)
using HttpService = web::FetchHttp;
#else
using HttpService = http::HttpClient;
#endif

/// The store on `savePath`, the local analytics and games service beside it, the HTTP client,
/// the device culture and the build configuration, shared by the headless and desktop games.
/// `log` must outlive it; the engine built on it must go first.
class LocalServices {
public:
    /// Opens the store on `savePath` itself, without taking the save's lock.
    LocalServices(const std::filesystem::path& savePath, platform::Log& log);
    /// Runs on a save already taken and opened (see openSessionSave()), held until it goes; the
    /// other files go beside it.
    LocalServices(store::SessionSave save, platform::Log& log);

    platform::Store& store() { return *store_; }
    store::SqliteStore& sqliteStore() { return *store_; }
    analytics::LocalAnalytics& analytics() { return *analytics_; }
    games::LocalGamesService& games() { return *games_; }
    HttpService& http() { return *http_; }
    core::NumberCulture& culture() { return culture_; }
    platform::Config& config() { return config_; }

    /// Lets the games service open its achievements screen as a copy of the shared template
    /// `screenTemplate` in `engine`; with no template named, the screen never shows.
    void openScreensIn(core::Engine& engine, const std::string& screenTemplate);
    /// Hands over the HTTP and games replies that completed; call at the start of each frame.
    void deliverCompleted();
    /// Carries out every games-service request still queued, those their callbacks make included,
    /// so that the reports of a run's last frame are not lost; call before the engine goes.
    void deliverBeforeEnd();
    /// From now on records each save in a flush journal at `path` (see FlushJournal);
    /// returns the error, or "" when the journal is open.
    std::string journalFlushesTo(const std::filesystem::path& path);
    /// Runs `then` after each save that wrote something, once its transaction is in the file
    /// (the browser then copies the file to its own store).
    void afterEachSave(std::function<void()> then);

private:
    void observeSaves();

    std::unique_ptr<store::FlushJournal> journal_;
    std::function<void()> afterSave_;
    // Let go after the store has closed.
    std::unique_ptr<store::SaveLock> lock_;
    std::unique_ptr<store::SqliteStore> store_;
    std::unique_ptr<analytics::LocalAnalytics> analytics_;
    std::unique_ptr<games::LocalGamesService> games_;
    std::unique_ptr<HttpService> http_;
    core::NumberCulture culture_;
    platform::Config config_;
};

} // namespace engine::runtime
