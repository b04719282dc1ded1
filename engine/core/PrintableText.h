// Outside text as an error line quotes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::core {

/// `text` made safe to quote in one log line: bytes that are not printable ASCII show as '?', so
/// that a damaged file or a stray argument cannot garble the terminal, and past `longest` bytes
/// it is cut and ends in "...".
inline std::string printableText(std::string_view text, std::size_t longest = std::string_view::npos) {
    std::string out;
    for (const char c : text.substr(0, longest)) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte >= 0x7f ? '?' : c;
    }
    return text.size() > longest ? out + "..." : out;
}

} // namespace engine::core
