// Finds objects of a tree by path ("Course/Gate1"), from the roots or from a template's root.
#include "engine/scene/PathIndex.h"

namespace engine::scene {

// Maps a parent's index and a name to an object index, so that find can follow a path with one
// lookup per segment.
PathIndex::PathIndex(const ObjectTree& tree) {
    children_.reserve(tree.objects.size());
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        const ObjectDesc& o = tree.objects[i];
        const auto [it, added] = children_.try_emplace(Key{o.parent, o.name}, static_cast<int>(i));
        // A third sibling of the same name finds this mark and keeps it.
        if (!added) it->second = ambiguous;
    }
}

int PathIndex::find(int base, std::string_view path) const {
    if (path == ".") return base;
    int current = base;
    // From base -1, "Course/Gate1" looks up (-1, "Course") first, and the index found becomes the
    // parent for "Gate1".
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const auto it = children_.find(Key{current, path.substr(0, slash)});
        if (it == children_.end()) return notFound;
        if (it->second == ambiguous) return ambiguous;
        current = it->second;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

} // namespace engine::scene
