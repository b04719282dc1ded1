// Finds objects of a tree by path ("Course/Gate1"), from the roots or from a template's root.
#pragma once

#include "engine/scene/ObjectTree.h"

#include <string_view>
#include <unordered_map>

namespace engine::scene {

/// An index of a tree's objects by (parent, name). Keeps views of the names: the tree must not
/// change while the index is used.
class PathIndex {
public:
    static constexpr int notFound = -1;
    static constexpr int ambiguous = -2;  ///< two siblings on the path share the name

    explicit PathIndex(const ObjectTree& tree);

    /// The object at `path` below `base` ("." is `base` itself), or below the roots when `base`
    /// is -1; notFound or ambiguous otherwise.
    int find(int base, std::string_view path) const;

private:
    struct Key {
        int parent;
        std::string_view name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string_view>{}(k.name) * 31u + static_cast<std::size_t>(k.parent + 1);
        }
    };
    std::unordered_map<Key, int, KeyHash> children_;
};

} // namespace engine::scene
