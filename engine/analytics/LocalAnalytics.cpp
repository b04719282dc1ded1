// The local analytics service: each event one JSON line in a file beside the save.
#include "engine/analytics/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine::analytics {

std::filesystem::path LocalAnalytics::besideSave(const std::filesystem::path& savePath) {
    return savePath.parent_path() / "analytics.jsonl";
}

LocalAnalytics::LocalAnalytics(std::filesystem::path file, const platform::Store& store, platform::Log& log)
    : file_(std::move(file)), store_(store), log_(log) {}

void LocalAnalytics::levelComplete(std::string_view sceneName) {
    if (store_.getInt(consentKey) != 1) return;
    // Scene names come from data files; the JSON writer escapes whatever they hold.
    const nlohmann::json event = {{"event", "level_complete"}, {"scene", std::string(sceneName)}};
    append(event.dump());
}

void LocalAnalytics::append(const std::string& line) {
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (out || failureLogged_) return;
    failureLogged_ = true;
    log_.error("analytics: cannot append to " + file_.string() + "; events are lost until it can be written");
}

} // namespace engine::analytics
