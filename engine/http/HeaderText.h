// The text of HTTP header lines as both ends read it: names and options match without case.
#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>

namespace engine::http {

/// Whether `a` and `b` are the same ASCII word, case aside ("Content-Length", "content-length").
inline bool sameWord(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

/// `text` without the blanks around it (and a CR left from a CRLF line end).
inline std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

/// Whether `value` is a Content-Length, nothing but decimal digits, and then which one in `length`.
inline bool readLength(std::string_view value, std::size_t& length) {
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), length);
    return parsed.ec == std::errc() && parsed.ptr == value.data() + value.size();
}

/// Reads a Connection header's comma-separated options into `keepAlive`: "close" clears it,
/// "keep-alive" sets it, anything else ("Upgrade", a token of a proxy) leaves it as it was.
inline void readConnection(std::string_view value, bool& keepAlive) {
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view option = trimBlanks(value.substr(0, comma));
        if (sameWord(option, "close")) keepAlive = false;
        if (sameWord(option, "keep-alive")) keepAlive = true;
        value.remove_prefix(comma == std::string_view::npos ? value.size() : comma + 1);
    }
}

} // namespace engine::http
