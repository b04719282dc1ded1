// Whole numbers in as few bytes as they need, as replays keep them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::replay {

/// Seven bits a byte, lowest first; a byte with its top bit set has more after it.
inline void putVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

/// The number at `at` in `bytes`, `at` moved past it; false when the bytes end first or it
/// runs on past 64 bits.
inline bool readVarint(std::string_view bytes, std::size_t& at, std::uint64_t& out) {
    out = 0;
    for (int shift = 0; shift < 64 && at < bytes.size(); shift += 7) {
        const auto b = static_cast<unsigned char>(bytes[at++]);
        out |= static_cast<std::uint64_t>(b & 0x7f) << shift;
        if ((b & 0x80) == 0) return true;
    }
    return false;
}

/// A signed number as an unsigned one that is small when it is near zero either side
/// (0, -1, 1, -2, 2 … as 0, 1, 2, 3, 4 …), and back.
inline std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
inline std::int64_t unzigzag(std::uint64_t code) {
    return static_cast<std::int64_t>(code >> 1) ^ -static_cast<std::int64_t>(code & 1);
}

} // namespace engine::replay
