// A scene read from files and checked: builds its objects, and copies of its templates, on demand.
#include "engine/scene/FilePlan.h"

#include "engine/core/Engine.h"

namespace engine::scene {

namespace {
// Puts the built objects into the value's Object and Component members, in the links' order.
void fillObjects(platform::FieldValue& value, const std::vector<Link>& links, std::size_t& next,
                 const std::vector<core::SceneObject*>& made) {
    if (value.kind == platform::FieldKind::Object || value.kind == platform::FieldKind::Component ||
        value.kind == platform::FieldKind::Call) {
        const int target = links[next++].target;
        value.object = target >= 0 ? made[static_cast<std::size_t>(target)] : nullptr;
        return;
    }
    for (platform::FieldValue& item : value.items) fillObjects(item, links, next, made);
}

void setField(const FieldSetting& setting, platform::Component& component, const std::vector<core::SceneObject*>& made) {
    if (setting.links.empty()) {
        setting.info->set(component, setting.value);
        return;
    }
    platform::FieldValue value = setting.value;
    std::size_t next = 0;
    fillObjects(value, setting.links, next, made);
    setting.info->set(component, value);
}

// All objects and components first, in order, then every field, so that references reach
// objects created later. Returns the first object (a template's root).
core::SceneObject* buildTree(const ObjectTree& tree, core::Engine& engine) {
    std::vector<core::SceneObject*> made;
    made.reserve(tree.objects.size());
    std::vector<platform::Component*> components;
    for (const ObjectDesc& o : tree.objects) {
        core::SceneObject* parent = o.parent >= 0 ? made[static_cast<std::size_t>(o.parent)] : nullptr;
        core::SceneObject* object = engine.createDormant(o.name, parent);
        object->setTag(o.tag);
        object->setActive(o.active);
        object->setLocalPosition(o.position);
        object->setLocalRotation(o.rotation);
        object->setLocalScale(o.scale);
        for (const ComponentDesc& c : o.components) components.push_back(object->attach(c.type->create()));
        made.push_back(object);
    }
    std::size_t next = 0;
    for (const ObjectDesc& o : tree.objects) {
        for (const ComponentDesc& c : o.components) {
            platform::Component& component = *components[next++];
            for (const FieldSetting& f : c.fields) setField(f, component, made);
        }
    }
    return made.empty() ? nullptr : made.front();
}
} // namespace

FilePlan::FilePlan(ObjectTree scene, std::map<std::string, ObjectTree, std::less<>> templates)
    : scene_(std::move(scene)), templates_(std::move(templates)) {}

void FilePlan::build(core::Engine& engine) {
    buildTree(scene_, engine);
    // A scene is built once per plan, and its descriptions (half a megabyte on a big level) would
    // otherwise stay for as long as it runs; the templates stay, copied again on demand.
    scene_ = ObjectTree{};
}

core::SceneObject* FilePlan::buildTemplate(std::string_view name, core::Engine& engine) {
    const auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : buildTree(it->second, engine);
}

} // namespace engine::scene
