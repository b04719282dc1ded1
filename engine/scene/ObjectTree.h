// Checked descriptions of objects and their components: what a scene plan keeps and builds from.
#pragma once

#include "platform/Fields.h"
#include "platform/Math.h"

#include <string>
#include <vector>

namespace engine::scene {

/// A reference from a field value to an object of the same tree, by path.
struct Link {
    std::string path = {};  ///< as written; empty when the value is null (not set)
    int base = -1;     ///< object the path starts from (a template's root); -1: the scene roots
    const platform::FieldType* type = nullptr;  ///< the Object or Component type it must meet
    int target = -1;   ///< the object it names once resolved; -1 when not set
};

/// One configured field. `value` is complete except for object pointers, which building fills
/// from `links` in depth-first order of the value (one link per Object or Component value).
struct FieldSetting {
    const platform::FieldInfo* info = nullptr;  ///< owned by the registry
    platform::FieldValue value;
    std::vector<Link> links;
    int source = 0;  ///< index of the file it was read from, for messages
};

/// A component to attach, with the fields the data configures.
struct ComponentDesc {
    const platform::ComponentType* type = nullptr;  ///< owned by the registry
    std::vector<FieldSetting> fields;               ///< fields not listed keep the type's defaults
};

/// An object to create: its keys, its place in the tree and its components in order.
struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    platform::Vec3 position;
    platform::Quat rotation;
    platform::Vec3 scale = platform::Vec3::one();
    int parent = -1;  ///< index in the tree; -1 for a root
    std::vector<ComponentDesc> components;
};

/// Objects in depth-first file order: a parent comes before its children and a subtree is one
/// contiguous run. A template's tree has its root at index 0.
struct ObjectTree {
    std::vector<ObjectDesc> objects;

    /// One past the last object of the subtree rooted at `root`.
    std::size_t subtreeEnd(std::size_t root) const {
        std::size_t end = root + 1;
        while (end < objects.size() && objects[end].parent >= static_cast<int>(root)) ++end;
        return end;
    }
    /// "A/B/C" of the object at `index`, for messages.
    std::string pathOf(int index) const {
        std::string path;
        for (int i = index; i >= 0; i = objects[static_cast<std::size_t>(i)].parent) {
            path = objects[static_cast<std::size_t>(i)].name + (path.empty() ? "" : "/") + path;
        }
        return path;
    }
};

} // namespace engine::scene
