// The three kinds of value a save holds, and the words that name them in files and tools.
#pragma once

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine::store {

/// One stored value: a 32-bit integer, a 32-bit float or a string.
using StoredValue = std::variant<std::int32_t, float, std::string>;
/// Values by key, sorted by key (byte order).
using StoredValues = std::map<std::string, StoredValue, std::less<>>;
/// A set of keys, sorted, searchable by string_view.
using KeySet = std::set<std::string, std::less<>>;

/// "int", "float" or "string".
inline std::string_view kindName(const StoredValue& value) {
    static constexpr std::string_view names[] = {"int", "float", "string"};
    return names[value.index()];
}

/// The value as the store tool and the flush journal write it: floats in the shortest form that
/// reads back as the same float.
inline std::string valueText(const StoredValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    if (const auto* real = std::get_if<float>(&value)) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return std::string(buffer, result.ptr);
    }
    return std::get<std::string>(value);
}

/// `raw` with backslash, tab, CR and newline written as \\ \t \r \n, so that one entry stays on
/// one line of tab-separated fields whatever the key or value holds.
inline std::string escapedText(std::string_view raw) {
    std::string out;
    for (const char c : raw) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace engine::store
