// Reading the loader's JSON files, with errors that point at the line and column.
#include "engine/scene/JsonFile.h"

#include "engine/core/PrintableText.h"
#include "engine/scene/SceneError.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace engine::scene {

namespace {
using nlohmann::json;

// Our deepest scene nests 14 levels; a file nested past this is damaged or hostile, and refusing it
// while reading keeps every recursive walk of the parsed value (ours and the library's) shallow.
constexpr std::size_t maxDepth = 64;

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3, column 7: ...";
// level designers want the place and the reason, not the library's error number.
// The message quotes the bytes last read, which in a damaged file can be anything: those that are
// not printable ASCII are shown as '?' so that the error stays one readable line.
std::string parseMessage(std::string what) {
    const std::string marker = "parse error at ";
    const auto at = what.find(marker);
    if (at != std::string::npos) {
        what = what.substr(at + marker.size());
    } else if (what.starts_with('[') && what.find("] ") != std::string::npos) {
        what = what.substr(what.find("] ") + 2);  // "number overflow parsing '1e400'" and the like
    }
    return core::printableText(what);
}

// Builds the document from the parser's events, in one pass and in time linear in the file (a
// parse callback makes the library rescan each finished object's parent). It also refuses what
// the parser would accept but a scene must not have: a key given twice in one object (the parser
// keeps the last; in a hand-written scene that is a slip, "speed" written twice) and nesting past
// maxDepth.
class CheckedBuilder final : public nlohmann::json_sax<json> {
public:
    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(value); }
    bool number_unsigned(number_unsigned_t value) override { return add(value); }
    bool number_float(number_float_t value, const string_t&) override { return add(value); }
    bool string(string_t& value) override { return add(std::move(value)); }
    bool binary(binary_t&) override { return fail("binary values have no place in a text file"); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (open_.back()->contains(name)) return fail("key \"" + core::printableText(name) + "\" appears twice in one object");
        key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        return fail(parseMessage(e.what()));
    }

    json root;
    std::string error;

private:
    // Where the next value goes. The open containers' addresses stay put: a value is added only to
    // the innermost open container, and each outer one's newest member is the container inside it.
    json& slot() {
        if (open_.empty()) return root;
        json& parent = *open_.back();
        return parent.is_array() ? parent.emplace_back() : parent[key_];
    }
    bool add(json value) {
        slot() = std::move(value);
        return true;
    }
    bool open(json empty) {
        if (open_.size() >= maxDepth) return fail("nested deeper than " + std::to_string(maxDepth) + " levels");
        json& made = slot();
        made = std::move(empty);
        open_.push_back(&made);
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }

    std::vector<json*> open_;
    std::string key_;
};

// Renders at most `budget` characters of `value`, so that the "got ..." of a message costs no
// more than it shows, however large or deep the value.
void describeInto(const json& value, std::string& out, std::size_t budget) {
    if (out.size() >= budget) return;
    if (value.is_array() || value.is_object()) {
        const bool array = value.is_array();
        out += array ? '[' : '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (out.size() >= budget) return;
            if (!first) out += ',';
            first = false;
            if (!array) out += json(key).dump(-1, ' ', false, json::error_handler_t::replace) + ':';
            describeInto(item, out, budget);
        }
        out += array ? ']' : '}';
        return;
    }
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
}
} // namespace

nlohmann::json readJsonFile(const std::filesystem::path& path, std::string_view shown) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) throw SceneError(std::string(shown) + ": cannot read the file");
    CheckedBuilder builder;
    if (!json::sax_parse(text.str(), &builder)) throw SceneError(std::string(shown) + ": " + builder.error);
    return std::move(builder.root);
}

bool jsonFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

std::string describeJson(const nlohmann::json& value) {
    constexpr std::size_t limit = 40;
    std::string text;
    describeInto(value, text, limit + 1);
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
