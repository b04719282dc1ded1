// Text made safe for a query value of a request address.
#include "online/QueryText.h"

namespace online {

// Copies the text byte by byte, keeping the listed characters and turning each other byte into a
// percent sign and two uppercase hex digits.
std::string encodeQueryValue(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == ',';
        if (keep) {
            out += c;
            continue;
        }
        // Plain char may be signed; without the cast, byte 0xC3 would give a negative index.
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
    return out;
}

} // namespace online
