// Resolves the object references of a tree and checks that each names an object that fits.
#include "engine/scene/LinkResolver.h"

#include "engine/scene/PathIndex.h"
#include "engine/scene/SceneError.h"

#include <algorithm>

namespace engine::scene {

namespace {
// Turns the textual object references of a tree into object indices in one pass over its
// components' field settings. A PathIndex built from the tree looks up each path that is set, and
// a reference to a component must also find a fitting one on its target. The first reference that
// fails ends the pass with an exception, so later links then stay unresolved.
bool carries(const ObjectDesc& object, const platform::FieldType& type, const platform::ComponentRegistry& registry) {
    return std::any_of(object.components.begin(), object.components.end(), [&](const ComponentDesc& c) {
        return registry.isA(c.type->name, type.accepts);
    });
}

// The path is built into a local string because ErrorPlace holds views, which must stay valid
// until the message has been formatted.
[[noreturn]] void failLink(const ObjectTree& tree, int owner, const ComponentDesc& component,
                           const FieldSetting& setting, std::string_view templateName,
                           const std::vector<std::string>& files, const std::string& what) {
    const std::string path = tree.pathOf(owner);
    ErrorPlace{.file = files[static_cast<std::size_t>(setting.source)],
               .templateName = templateName,
               .object = path,
               .component = component.type->name,
               .field = setting.info->name}
        .fail(what);
}
} // namespace

void resolveLinks(ObjectTree& tree, const platform::ComponentRegistry& registry, const std::vector<std::string>& files,
                  std::string_view templateName) {
    const PathIndex index(tree);
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        for (ComponentDesc& component : tree.objects[i].components) {
            for (FieldSetting& setting : component.fields) {
                for (Link& link : setting.links) {
                    // A null reference keeps its target of -1; for an empty path find would return
                    // the base itself.
                    if (link.path.empty()) continue;
                    const int target = index.find(link.base, link.path);
                    const auto fail = [&](const std::string& what) {
                        failLink(tree, static_cast<int>(i), component, setting, templateName, files, what);
                    };
                    // This test has to come before the one for negative results, since ambiguous
                    // is -2 and would otherwise be reported as a missing object.
                    if (target == PathIndex::ambiguous) {
                        fail("\"" + link.path + "\" is ambiguous: siblings along the path share a name");
                    }
                    if (target < 0) {
                        fail("no object \"" + link.path + "\"" +
                             (link.base >= 0 ? " below the template root" : " from the scene roots"));
                    }
                    // An Object reference is content with whatever object was found; a Component
                    // reference also needs a component there whose type passes isA.
                    if (link.type->kind == platform::FieldKind::Component &&
                        !carries(tree.objects[static_cast<std::size_t>(target)], *link.type, registry)) {
                        fail("object \"" + link.path + "\" has no component that the field accepts (expected \"" +
                             registry.nameOf(link.type->component) + "\")");
                    }
                    link.target = target;
                }
            }
        }
    }
}

} // namespace engine::scene
