// Reads scene objects from JSON into an ObjectTree, copying templates and merging their components.
#include "engine/scene/TreeReader.h"

#include "engine/scene/JsonFile.h"

#include <algorithm>

namespace engine::scene {

using nlohmann::json;
using platform::FieldKind;

namespace {
// Turns JSON object entries into a flat, depth-first ObjectTree. readObject adds one object,
// either new or copied from a template through instance, lays the entry's own keys and components
// over it and then recurses into its children. templateTree expands a template on first use and
// caches the result; it calls back into readObject, so nested templates recurse through the two.
// takeTemplates empties that cache and belongs after the last read.
const std::string* nameOf(const json& entry) {
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string()) return nullptr;
    const std::string& text = name->get_ref<const std::string&>();
    // A slash would split the name when PathIndex follows a path, and "." there means the base
    // itself, so neither could be found by name.
    return text.empty() || text.find('/') != std::string::npos || text == "." ? nullptr : &text;
}

std::string fieldList(const platform::ComponentType& type) {
    std::string list;
    for (const auto& f : type.fields) list += (list.empty() ? "" : ", ") + f.name;
    return list.empty() ? "it has no configurable fields" : "its fields: " + list;
}
} // namespace

TreeReader::TreeReader(const platform::ComponentRegistry& registry, const FieldReader& fields,
                       const std::vector<std::string>& files,
                       const std::map<std::string, TemplateSource, std::less<>>& templates)
    : registry_(registry), fields_(fields), files_(files), templates_(templates) {}

ErrorPlace TreeReader::placeIn(const Context& context) const {
    return ErrorPlace{.file = files_[static_cast<std::size_t>(context.source)], .templateName = context.templateName};
}

void TreeReader::readRoots(const json& objects, int source, ObjectTree& tree) {
    // Base -1 makes the links of these objects start at the scene roots.
    const Context context{source, {}, -1};
    if (!objects.is_array()) {
        ErrorPlace place = placeIn(context);
        place.key = "objects";
        place.fail("expected an array of objects, got " + describeJson(objects));
    }
    // Objects are appended to what the tree already holds, so several lists can be read into one
    // tree. Children and template copies may grow it past this reserve.
    tree.objects.reserve(tree.objects.size() + objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) readObject(objects[i], context, -1, {}, i, tree);
}

void TreeReader::readObject(const json& entry, const Context& context, int parent, const std::string& parentPath,
                            std::size_t position, ObjectTree& tree) {
    ErrorPlace place = placeIn(context);
    place.object = parentPath;
    const std::string* name = entry.is_object() ? nameOf(entry) : nullptr;
    if (!name) {
        place.fail((parentPath.empty() ? "object " : "child ") + std::to_string(position) +
                   ": expected an object with a \"name\" (a non-empty string without '/'), got " + describeJson(entry));
    }
    const std::string path = parentPath.empty() ? *name : parentPath + "/" + *name;
    place.object = path;
    checkKeys(entry, {"name", "tag", "active", "position", "rotation", "scale", "template", "components", "children"},
              place, "an object");

    int index = static_cast<int>(tree.objects.size());
    if (const auto t = entry.find("template"); t != entry.end()) {
        place.key = "template";
        if (!t->is_string()) place.fail("expected a template name, got " + describeJson(*t));
        index = instance(t->get_ref<const std::string&>(), parent, tree, place);
        place.key = {};
    } else {
        tree.objects.emplace_back().parent = parent;
    }
    // This reference is good until the children are read, as their additions may reallocate the
    // vector. The recursion below is therefore given the index.
    ObjectDesc& object = tree.objects[static_cast<std::size_t>(index)];
    object.name = *name;
    // Applied after the template copy, so keys in the entry win and absent ones keep the
    // template's values.
    applyKeys(object, entry, place);
    if (const auto list = entry.find("components"); list != entry.end()) mergeComponents(object, *list, context, place);

    const auto children = entry.find("children");
    if (children == entry.end()) return;
    if (!children->is_array()) {
        place.key = "children";
        place.fail("expected an array of objects, got " + describeJson(*children));
    }
    // These children come after those copied from the template, and both follow their parent,
    // which keeps the subtree one contiguous run.
    for (std::size_t i = 0; i < children->size(); ++i) readObject((*children)[i], context, index, path, i, tree);
}

int TreeReader::instance(std::string_view name, int parent, ObjectTree& tree, const ErrorPlace& place) {
    const ObjectTree& original = templateTree(name, place);
    const int offset = static_cast<int>(tree.objects.size());
    // Indices in the template's tree count from its root at 0 and are shifted by offset. With 5
    // objects already in the tree, the copied root lands at 5 under parent, a child whose parent
    // was 0 gets parent 5, and a link base of 2, left by a nested template, becomes 7.
    for (const ObjectDesc& o : original.objects) {
        ObjectDesc& copy = tree.objects.emplace_back(o);
        copy.parent = o.parent < 0 ? parent : o.parent + offset;
        for (ComponentDesc& c : copy.components) {
            for (FieldSetting& f : c.fields) {
                for (Link& link : f.links) link.base += offset;
            }
        }
    }
    return offset;
}

const ObjectTree& TreeReader::templateTree(std::string_view name, const ErrorPlace& place) {
    const auto source = templates_.find(name);
    if (source == templates_.end()) place.fail("unknown template \"" + std::string(name) + "\"");
    // The entry is created before the template is read, so finding one that is not Done means its
    // reading is still under way further up the call stack. If A uses B and B uses A, reading_
    // holds A and B, and the message shows "A -> B -> A".
    auto [it, added] = expansions_.try_emplace(source->first);
    Expansion& expansion = it->second;
    if (!added && expansion.state == Expansion::State::Done) return expansion.tree;
    if (!added) {
        std::string chain;
        for (const auto& n : reading_) chain += n + " -> ";
        place.fail("template \"" + std::string(name) + "\" includes itself (" + chain + std::string(name) + ")");
    }
    // Each template used inside another is one more level of recursion here; no scene of ours nests
    // them past a handful, and refusing a longer chain keeps the reader's stack small.
    constexpr std::size_t maxNesting = 32;
    // Counts the templates already being read, so 32 may be open at once and the next is refused.
    if (reading_.size() >= maxNesting) {
        place.fail("templates are nested more than " + std::to_string(maxNesting) + " deep (" + reading_.front() +
                   " -> ... -> " + std::string(name) + ")");
    }
    reading_.push_back(source->first);
    // A fresh tree puts the template's root at index 0, which is also the base given for its
    // links. It enters the cache once complete.
    ObjectTree tree;
    readObject(*source->second.body, Context{source->second.source, source->first, 0}, -1, {}, 0, tree);
    reading_.pop_back();
    expansion.tree = std::move(tree);
    expansion.state = Expansion::State::Done;
    return expansion.tree;
}

void TreeReader::readAllTemplates() {
    for (const auto& [name, source] : templates_) {
        templateTree(name, ErrorPlace{.file = files_[static_cast<std::size_t>(source.source)]});
    }
}

std::map<std::string, ObjectTree, std::less<>> TreeReader::takeTemplates() {
    std::map<std::string, ObjectTree, std::less<>> trees;
    // The trees are moved out, so the cache is cleared rather than left with emptied trees still
    // marked Done.
    for (auto& [name, expansion] : expansions_) trees.emplace(name, std::move(expansion.tree));
    expansions_.clear();
    return trees;
}

void TreeReader::applyKeys(ObjectDesc& object, const json& entry, ErrorPlace place) const {
    // Keys without a branch here, such as "name" and "children", are skipped, as readObject deals
    // with them.
    for (const auto& [key, value] : entry.items()) {
        place.key = key;
        if (key == "tag") {
            object.tag = fields_.readPlain(FieldKind::String, value, place).text;
            if (object.tag.empty()) place.fail("expected a non-empty tag");
        } else if (key == "active") {
            object.active = fields_.readPlain(FieldKind::Bool, value, place).boolean;
        } else if (key == "position") {
            object.position = fields_.readPlain(FieldKind::Vec3, value, place).vec;
        } else if (key == "rotation") {
            object.rotation = fields_.readPlain(FieldKind::Quat, value, place).quat;
        } else if (key == "scale") {
            object.scale = fields_.readPlain(FieldKind::Vec3, value, place).vec;
        }
    }
}

void TreeReader::mergeComponents(ObjectDesc& object, const json& list, const Context& context,
                                 ErrorPlace place) const {
    place.key = "components";
    if (!list.is_array()) place.fail("expected an array of {\"type\": ..., field: value}, got " + describeJson(list));
    // Entries match the template's components by type and, for repeated types, by order:
    // the second "AudioSource" entry overrides the template's second AudioSource.
    const auto inherited = static_cast<std::ptrdiff_t>(object.components.size());
    std::map<const platform::ComponentType*, int> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            place.fail("entry " + std::to_string(i) + ": expected {\"type\": \"ComponentName\", field: value, ...}, got " +
                       describeJson(entry));
        }
        const platform::ComponentType* componentType = registry_.find(type->get_ref<const std::string&>());
        if (!componentType) place.fail("unknown component type " + describeJson(*type));
        int occurrence = seen[componentType]++;
        // occurrence starts at the number of earlier entries of this type and drops by one at each
        // component of that type. For the second entry it is 1: the first such component fails the
        // test and lowers it to 0, and the second passes. Other types leave it alone because &&
        // stops early. The iterators are taken anew each time, since adding a component can
        // reallocate the vector.
        auto match = std::find_if(object.components.begin(), object.components.begin() + inherited,
                                  [&](const ComponentDesc& c) { return c.type == componentType && occurrence-- == 0; });
        ComponentDesc& target = match != object.components.begin() + inherited
                                    ? *match
                                    : object.components.emplace_back(ComponentDesc{componentType, {}});
        // Messages from setFields name the component in place of the "components" key; both are
        // put back for the next entry.
        place.key = {};
        place.component = componentType->name;
        setFields(target, entry, context.base, context.source, place);
        place.key = "components";
        place.component = {};
    }
}

void TreeReader::setFields(ComponentDesc& component, const json& fields, int base, int source, ErrorPlace place) const {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        place.field = key;
        const platform::FieldInfo* info = component.type->field(key);
        if (!info) place.fail("unknown field (" + fieldList(*component.type) + ")");
        FieldSetting setting = fields_.read(*info, value, base, source, place);
        auto same = std::find_if(component.fields.begin(), component.fields.end(),
                                 [&](const FieldSetting& s) { return s.info == info; });
        // A field is replaced as a whole, so inherited links go with the old value and the source
        // becomes that of the new one.
        if (same != component.fields.end()) {
            *same = std::move(setting);
        } else {
            component.fields.push_back(std::move(setting));
        }
    }
}

} // namespace engine::scene
