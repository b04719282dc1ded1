// Runs the component types' own checks on the configurations a tree holds, before it is built.
#include "engine/scene/ConfigurationCheck.h"

#include "engine/scene/SceneError.h"

namespace engine::scene {

// Each component with a check gets its own throwaway instance, filled in setting order, so the
// check sees the values the built component would start with, apart from references. The first
// complaint ends the walk, so one run reports a single fault.
void checkConfigurations(const ObjectTree& tree, const std::vector<std::string>& files, int defaultSource,
                         std::string_view templateName) {
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        for (const ComponentDesc& component : tree.objects[i].components) {
            if (!component.type->check) continue;
            const std::unique_ptr<platform::Component> loose = component.type->create();
            for (const FieldSetting& setting : component.fields) setting.info->set(*loose, setting.value);
            const std::string complaint = component.type->check(*loose);
            if (complaint.empty()) continue;
            // The first setting's file stands for the whole component in the message; without
            // settings there is no source to read, hence the default.
            const int source = component.fields.empty() ? defaultSource : component.fields.front().source;
            const std::string path = tree.pathOf(static_cast<int>(i));
            ErrorPlace{.file = files[static_cast<std::size_t>(source)],
                       .templateName = templateName,
                       .object = path,
                       .component = component.type->name}
                .fail(complaint);
        }
    }
}

} // namespace engine::scene
