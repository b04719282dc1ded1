// A static batch group: merges the meshes of the objects tagged with its own name.
#include "level/combine.h"

#include "platform/World.h"

namespace level {

void combine::start() {
    const std::vector<platform::Object*> members = world().findAllWithTag(object().name());
    objCreated.assign(members.begin(), members.end());
    world().render().combineStatic(members, object());
}

} // namespace level
