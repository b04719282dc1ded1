// The services every device layer runs on this machine: the save store, analytics and games beside it, HTTP.
#include "engine/runtime/LocalServices.h"

namespace engine::runtime {

namespace {
// A callback that queues a request whose callback queues another, without end, must not keep a
// closing game alive.
constexpr int mostRoundsAtTheEnd = 8;
} // namespace

// The null lock takes the same path as a taken save, so both constructors place the analytics and
// games files by the store's own path.
LocalServices::LocalServices(const std::filesystem::path& savePath, platform::Log& log)
    : LocalServices(store::SessionSave{nullptr, std::make_unique<store::SqliteStore>(savePath, log)}, log) {}

// Members are built in the order the class declares them, not as listed here: the store must come
// before analytics and games, which read its path. Destruction runs backwards, so the journal and
// the save callback outlive the store whose observer uses them.
LocalServices::LocalServices(store::SessionSave save, platform::Log& log)
    : lock_(std::move(save.lock)),
      store_(std::move(save.store)),
      analytics_(std::make_unique<analytics::LocalAnalytics>(analytics::LocalAnalytics::besideSave(store_->path()),
                                                             *store_, log)),
      games_(std::make_unique<games::LocalGamesService>(games::LocalGamesService::besideSave(store_->path()), log)),
      http_(std::make_unique<HttpService>()) {}

void LocalServices::openScreensIn(core::Engine& engine, const std::string& screenTemplate) {
    if (screenTemplate.empty()) return;
    // The opener holds the engine by reference and the name by copy, so it must not run once the
    // engine has gone.
    games_->setScreenOpener([&engine, screenTemplate] { engine.instantiate(platform::TemplateRef{screenTemplate}); });
}

void LocalServices::deliverCompleted() {
    http_->deliverCompleted();
    games_->deliverCompleted();
}

void LocalServices::deliverBeforeEnd() {
    // The queue is asked again after each round, so requests made by callbacks get a further one,
    // up to eight rounds. HTTP replies are not waited for.
    for (int round = 0; round < mostRoundsAtTheEnd && games_->hasQueued(); ++round) games_->deliverCompleted();
}

std::string LocalServices::journalFlushesTo(const std::filesystem::path& path) {
    std::string error;
    journal_ = store::FlushJournal::open(path, error);
    observeSaves();
    return error;
}

void LocalServices::afterEachSave(std::function<void()> then) {
    afterSave_ = std::move(then);
    observeSaves();
}

void LocalServices::observeSaves() {
    // The observer looks up both members at each save, so the journal and the callback can be set
    // in either order, or only one of them.
    store_->setSaveObserver({[this](const store::StoredValues& values, const store::KeySet& written) {
                                 if (journal_) journal_->begin(values, written);
                             },
                             [this](bool committed) {
                                 // The journal entry is closed for a failed save too, and before
                                 // the callback runs; the callback hears of committed saves only.
                                 if (journal_) journal_->end(committed);
                                 if (committed && afterSave_) afterSave_();
                             }});
}

} // namespace engine::runtime
