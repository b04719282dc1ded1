// Runs the operation calls that scene data binds to a widget's press or change.
#include "engine/ui/Calls.h"

#include "engine/core/Engine.h"

#include <string>

namespace engine::ui {

namespace {
// Finds the component each bound call names, by registered type name on the target object, and
// invokes the operation through the engine's registry. A call that cannot be resolved is logged
// and skipped, so later ones still run.
platform::Component* componentOf(const platform::Object& object, const platform::ComponentRegistry& registry,
                                 std::string_view typeName) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        platform::Component* c = object.component(i);
        const platform::ComponentType* type = registry.typeOf(*c);
        if (type && type->name == typeName) return c;
    }
    return nullptr;
}
} // namespace

void runCalls(const platform::Component& widget, std::string_view what, const std::vector<platform::Call>& calls) {
    // The reference cast throws std::bad_cast if the widget's world is not a core::Engine.
    const auto& registry = dynamic_cast<const core::Engine&>(widget.world()).registry();
    for (const platform::Call& call : calls) {
        // Looked up just before each call, not once for the list, because an earlier operation may
        // have changed the scene.
        platform::Object* target = call.target.get();
        platform::Component* receiver = target ? componentOf(*target, registry, call.component) : nullptr;
        if (!receiver) {
            widget.world().log().error(std::string(what) + " on \"" + widget.object().name() + "\": no " + call.component +
                                       " on the target of " + call.component + "." + call.operation + "; skipped");
            continue;
        }
        if (call.hasArgument) {
            registry.invoke(*receiver, call.operation, call.argument);
        } else {
            registry.invoke(*receiver, call.operation);
        }
    }
}

} // namespace engine::ui
