// Applies a scene's overrides to the objects of its layout: set keys and fields, or remove objects.
#include "engine/scene/LayoutOverrides.h"

#include "engine/scene/JsonFile.h"
#include "engine/scene/PathIndex.h"
#include "engine/scene/SceneError.h"

namespace engine::scene {

using nlohmann::json;

namespace {

// Edits a layout's object tree in place, one override entry at a time, before any object is built.
// applyLayoutOverrides finds each entry's object by path, then either marks its subtree as removed
// or changes its keys and, through overrideComponents, its components' fields. Removal is only a
// mark during the loop, so indices and paths keep their meaning until compact rebuilds the list at
// the end. The first error throws and may leave the tree partly changed.
void overrideComponents(ObjectDesc& object, const json& components, int source, const TreeReader& reader,
                        const platform::ComponentRegistry& registry, ErrorPlace place) {
    place.key = "components";
    if (!components.is_object()) place.fail("expected {\"ComponentType\": {field: value}}, got " + describeJson(components));
    for (const auto& [typeName, fields] : components.items()) {
        // `place` still carries the previous type's settings from the last pass, so both parts are
        // reset before an unknown type is reported.
        place.key = "components";
        place.component = {};
        const platform::ComponentType* type = registry.find(typeName);
        if (!type) place.fail("unknown component type \"" + typeName + "\"");
        std::vector<ComponentDesc*> carried;
        for (ComponentDesc& c : object.components) {
            if (c.type == type) carried.push_back(&c);
        }
        place.key = {};
        place.component = type->name;
        if (carried.empty()) place.fail("the object has no such component");
        // A lone object would not say which of several equal components it means, so it is
        // accepted only when there is exactly one.
        if (fields.is_object() && carried.size() > 1) {
            place.fail("the object has " + std::to_string(carried.size()) +
                       " of these components: give an array with one {field: value} per component, in order");
        }
        if (fields.is_object()) {
            // Base -1 makes object paths in an override start at the scene roots.
            reader.setFields(*carried.front(), fields, -1, source, place);
            continue;
        }
        // The array may be shorter than the list of components: with three carried and two
        // entries, the third keeps its layout values. More entries than components is an error.
        if (!fields.is_array() || fields.size() > carried.size()) {
            place.fail("expected {field: value}, or an array of up to " + std::to_string(carried.size()) +
                       " of them, got " + describeJson(fields));
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i].is_object()) place.fail("entry " + std::to_string(i) + ": expected {field: value}");
            reader.setFields(*carried[i], fields[i], -1, source, place);
        }
    }
}

// Drops removed objects; a removed object's links go with it, and every surviving link's base is
// an ancestor of its owner, so it survives too.
void compact(ObjectTree& tree, const std::vector<char>& removed) {
    // Maps old indices to new ones. With five objects and 1 and 2 removed it becomes 0, -1, -1, 1,
    // 2.
    std::vector<int> newIndex(tree.objects.size(), -1);
    std::vector<ObjectDesc> kept;
    kept.reserve(tree.objects.size());
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        if (removed[i]) continue;
        newIndex[i] = static_cast<int>(kept.size());
        ObjectDesc& o = kept.emplace_back(std::move(tree.objects[i]));
        // Parents stand before their children in the tree, so the parent's new index is already
        // known. It cannot be -1, as removing a parent marks its whole subtree.
        if (o.parent >= 0) o.parent = newIndex[static_cast<std::size_t>(o.parent)];
        for (ComponentDesc& c : o.components) {
            for (FieldSetting& f : c.fields) {
                for (Link& link : f.links) {
                    // Only the base is remapped, not the link's target, so links must be resolved
                    // after the overrides are applied.
                    if (link.base >= 0) link.base = newIndex[static_cast<std::size_t>(link.base)];
                }
            }
        }
    }
    tree.objects = std::move(kept);
}

} // namespace

void applyLayoutOverrides(const json& overrides, int source, std::string_view file, ObjectTree& tree,
                          const TreeReader& reader, const platform::ComponentRegistry& registry) {
    ErrorPlace place{.file = file};
    if (!overrides.is_array()) {
        place.key = "overrides";
        place.fail("expected an array of {\"path\": ..., ...}, got " + describeJson(overrides));
    }
    std::vector<char> removed(tree.objects.size(), 0);
    bool anyRemoved = false;
    {
        // One index serves all entries because no override key can rename or move an object. Its
        // scope ends before compact shifts the objects it was built from.
        const PathIndex index(tree);
        for (std::size_t i = 0; i < overrides.size(); ++i) {
            const json& entry = overrides[i];
            // A non-object entry yields end() too, so one test below covers both a wrong type and
            // a missing path.
            const auto path = entry.is_object() ? entry.find("path") : entry.end();
            if (path == entry.end() || !path->is_string()) {
                place.fail("override " + std::to_string(i) + ": expected an object with a \"path\", got " +
                           describeJson(entry));
            }
            place.overridePath = path->get_ref<const std::string&>();
            checkKeys(entry, {"path", "remove", "tag", "active", "position", "rotation", "scale", "components"}, place,
                      "an override");
            const int target = index.find(-1, place.overridePath);
            // Tested before the general negative case, so that shared names get their own message.
            if (target == PathIndex::ambiguous) place.fail("the path is ambiguous: siblings along it share a name");
            if (target < 0) place.fail("no object has this path in the layout");
            // Also catches paths to descendants of a removed object, since they were marked with
            // it.
            if (removed[static_cast<std::size_t>(target)]) place.fail("the object was removed by an earlier override");
            if (const auto remove = entry.find("remove"); remove != entry.end()) {
                if (*remove != true) place.fail("\"remove\" must be true, got " + describeJson(*remove));
                // Two keys means just "path" and "remove".
                if (entry.size() != 2) place.fail("\"remove\" cannot be combined with other keys");
                const auto t = static_cast<std::size_t>(target);
                // A subtree is one contiguous run starting at its root: for a root at 3 and an end
                // of 6, objects 3, 4 and 5 are marked.
                std::fill(removed.begin() + static_cast<std::ptrdiff_t>(t),
                          removed.begin() + static_cast<std::ptrdiff_t>(tree.subtreeEnd(t)), 1);
                anyRemoved = true;
                continue;
            }
            // Several entries may name the same object; each works on what the earlier ones left.
            ObjectDesc& object = tree.objects[static_cast<std::size_t>(target)];
            reader.applyKeys(object, entry, place);
            if (const auto c = entry.find("components"); c != entry.end()) {
                overrideComponents(object, *c, source, reader, registry, place);
            }
        }
    }
    if (anyRemoved) compact(tree, removed);
}

} // namespace engine::scene
