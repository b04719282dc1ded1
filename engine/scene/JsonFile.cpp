// Reading the loader's JSON files, with errors that point at the line and column.
#include "engine/scene/JsonFile.h"

#include "engine/core/PrintableText.h"
#include "engine/scene/SceneError.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

namespace engine::scene {

namespace {
// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3, column 7: ...";
// level designers want the place and the reason, not the library's error number.
// The message quotes the bytes last read, which in a damaged file can be anything: those that are
// not printable ASCII are shown as '?' so that the error stays one readable line.
std::string parseMessage(const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    const std::string marker = "parse error at ";
    const auto at = what.find(marker);
    if (at != std::string::npos) what = what.substr(at + marker.size());
    return core::printableText(what);
}

// The parser keeps the last of two equal keys; for hand-written scenes a repeated key is a slip
// ("speed" written twice, one of them meant for another field), so it is refused.
class DuplicateKeys {
public:
    explicit DuplicateKeys(std::string_view shown) : shown_(shown) {}

    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) open_.emplace_back();
        if (event == Event::object_end) open_.pop_back();
        if (event == Event::key && !open_.back().insert(parsed.get<std::string>()).second) {
            throw SceneError(std::string(shown_) + ": key \"" + parsed.get<std::string>() +
                             "\" appears twice in one object");
        }
        return true;
    }

private:
    std::string_view shown_;
    std::vector<std::set<std::string>> open_;
};
} // namespace

nlohmann::json readJsonFile(const std::filesystem::path& path, std::string_view shown) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) throw SceneError(std::string(shown) + ": cannot read the file");
    try {
        DuplicateKeys duplicates(shown);
        return nlohmann::json::parse(text.str(), std::ref(duplicates));
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneError(std::string(shown) + ": " + parseMessage(e));
    }
}

std::string describeJson(const nlohmann::json& value) {
    constexpr std::size_t limit = 40;
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > limit) text = text.substr(0, limit - 3) + "...";
    return text;
}

void checkKeys(const nlohmann::json& value, std::initializer_list<std::string_view> allowed,
               const ErrorPlace& place, std::string_view what) {
    if (!value.is_object()) place.fail("expected " + std::string(what) + " (a JSON object), got " + describeJson(value));
    for (const auto& [key, item] : value.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (known) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        place.fail("unknown key \"" + key + "\" (expected one of: " + list + ")");
    }
}

} // namespace engine::scene
