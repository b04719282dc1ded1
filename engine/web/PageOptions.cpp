// What the page's address asks of a game: "?scene=level1e&autopilot=1&save=NAME".
#include "engine/web/PageOptions.h"

#include "engine/core/PrintableText.h"

#include <cctype>

namespace engine::web {

namespace {

// Turns the query string of the page into checked PageOptions, or into one line of error. The text
// is cut at each '&' and then at the first '=', and only the pieces are percent-decoded, so an
// encoded separator stays part of its name or value. Each known key has a slot number that both
// catches repeats and picks the check for its value. The first fault ends the parse, and options
// already read are dropped with it.
constexpr std::size_t maxSaveName = 32;
constexpr std::size_t maxSceneName = 64;
// The error text for speed spells this bound out, so change both together.
constexpr int maxSpeed = 240;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding, '+' as a space; nothing when a '%' is not followed by two hex digits.
std::optional<std::string> decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // The length test comes first, so the two digits are read only when they exist: "%4"
            // is refused here.
            if (i + 2 >= text.size() || hexDigit(text[i + 1]) < 0 || hexDigit(text[i + 2]) < 0) return std::nullopt;
            // "%2D" gives 2 * 16 + 13 = 45, which is '-'.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// An empty name passes, so callers test for that themselves. The cast matters because std::isalnum
// is undefined for a negative char.
bool nameCharacters(std::string_view name) {
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}

// At most three digits, so the sum cannot overflow; "007" is 7, while "0240", "-1" and an empty
// text give nothing.
std::optional<int> wholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string quoted(std::string_view text) {
    std::string out(1, '"');
    out += core::printableText(text, 40);
    out += '"';
    return out;
}

} // namespace

std::optional<PageOptions> parsePageOptions(std::string_view query, std::string& error) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    PageOptions options;
    bool seen[4] = {false, false, false, false};
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Without a further '&' the rest becomes empty, which ends the loop.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        const auto key = decoded(pair.substr(0, eq));
        // A key without '=' has an empty value, which all four known options refuse. A second '='
        // stays in the value.
        const auto value = decoded(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        // Checked before the key is looked up, so a broken escape fails the parse even in an
        // option that would be ignored.
        if (!key || !value) {
            error = "page option " + quoted(pair) + ": a '%' must be followed by two hex digits";
            return std::nullopt;
        }
        const int slot = *key == "scene" ? 0 : *key == "autopilot" ? 1 : *key == "save" ? 2 : *key == "speed" ? 3 : -1;
        if (slot < 0) continue;
        // Compares decoded keys, so "s%61ve" and "save" count as the same option.
        if (seen[slot]) {
            error = "page option " + *key + " is given twice";
            return std::nullopt;
        }
        seen[slot] = true;
        if (slot == 0) {
            if (value->empty() || value->size() > maxSceneName || !nameCharacters(*value)) {
                error = "page option scene=" + quoted(*value) + ": expected a scene name (letters, digits, '-', '_')";
                return std::nullopt;
            }
            options.scene = *value;
        } else if (slot == 1) {
            if (*value != "1" && *value != "true" && *value != "0" && *value != "false") {
                error = "page option autopilot=" + quoted(*value) + ": expected 1, true, 0 or false";
                return std::nullopt;
            }
            options.autopilot = *value == "1" || *value == "true";
        } else if (slot == 3) {
            const auto speed = wholeNumber(*value);
            if (!speed || *speed > maxSpeed) {
                error = "page option speed=" + quoted(*value) + ": expected a whole number from 0 to 240";
                return std::nullopt;
            }
            options.speed = *speed;
        } else {
            // The save name becomes part of a folder path, so '/' and '.' must not get through.
            if (value->empty() || value->size() > maxSaveName || !nameCharacters(*value)) {
                error = "page option save=" + quoted(*value) + ": expected 1 to 32 letters, digits, '-' or '_'";
                return std::nullopt;
            }
            options.save = *value;
        }
    }
    return options;
}

} // namespace engine::web
