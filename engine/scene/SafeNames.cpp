// The checks that stop names read from scene data from reaching outside the assets folder.
#include "engine/scene/SafeNames.h"

namespace engine::scene {

namespace {
// Checks names against a fixed set of ASCII characters. A plain name is tested as one piece
// without dots, while a path is split at its slashes and each segment tested, with dots allowed
// inside it.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
} // namespace

bool isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        if (!isNameChar(c)) return false;
    }
    return true;
}

bool isContainedPath(std::string_view path) {
    if (path.empty() || path.size() > 256) return false;
    std::size_t start = 0;
    // The bound includes path.size() to catch a trailing slash: for "a/" start becomes 2, the
    // size, and the segment there is empty.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment) {
            if (!isNameChar(c) && c != '.') return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace engine::scene
