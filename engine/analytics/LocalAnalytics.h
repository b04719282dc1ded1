// The local analytics service: each event one JSON line in a file beside the save.
#pragma once

#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/Store.h"

#include <filesystem>

namespace engine::analytics {

/// Appends one line per event to its file, for example
///   {"event":"level_complete","scene":"level3h"}
/// and records nothing unless the player consented: the store's "result_gdpr_sdk" reads 1 at the
/// moment of the event. A file that cannot be written loses the event; the first such failure is
/// logged as an error, the game goes on.
class LocalAnalytics final : public platform::Analytics {
public:
    /// The store key of the player's consent.
    static constexpr const char* consentKey = "result_gdpr_sdk";
    /// "analytics.jsonl" in the folder of the save file `savePath`.
    static std::filesystem::path besideSave(const std::filesystem::path& savePath);

    /// `store` and `log` outlive the service.
    LocalAnalytics(std::filesystem::path file, const platform::Store& store, platform::Log& log);

    void levelComplete(std::string_view sceneName) override;

    const std::filesystem::path& file() const { return file_; }

private:
    void append(const std::string& line);

    std::filesystem::path file_;
    const platform::Store& store_;
    platform::Log& log_;
    bool failureLogged_ = false;
};

} // namespace engine::analytics
