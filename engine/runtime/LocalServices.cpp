// The services every device layer runs on this machine: the save store, analytics and games beside it, HTTP.
#include "engine/runtime/LocalServices.h"

namespace engine::runtime {

LocalServices::LocalServices(const std::filesystem::path& savePath, platform::Log& log)
    : store_(std::make_unique<store::SqliteStore>(savePath, log)),
      analytics_(std::make_unique<analytics::LocalAnalytics>(analytics::LocalAnalytics::besideSave(savePath), *store_,
                                                             log)),
      games_(std::make_unique<games::LocalGamesService>(games::LocalGamesService::besideSave(savePath), log)),
      http_(std::make_unique<HttpService>()) {}

void LocalServices::openScreensIn(core::Engine& engine) {
    games_->setScreenOpener([&engine] {
        engine.instantiate(platform::TemplateRef{std::string(games::LocalGamesService::screenTemplate)});
    });
}

void LocalServices::deliverCompleted() {
    http_->deliverCompleted();
    games_->deliverCompleted();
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
    store_->setFlushObserver([this](const store::StoredValues& values, const store::KeySet& written) {
        if (journal_) journal_->record(values, written);
        if (afterSave_) afterSave_();
    });
}

} // namespace engine::runtime
