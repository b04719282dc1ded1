// A static batch group: merges the meshes of the objects tagged with its own name.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

#include <vector>

namespace level {

/// On a group object named after the tag its members carry. When the scene starts it collects
/// every active object with that tag into `objCreated` and has the renderer merge their meshes
/// into static batches under this object: one draw call in place of one per member. The members
/// must not move. A name that no object carries as a tag batches nothing.
class combine final : public platform::Component {
public:
    void start() override;

    std::vector<platform::ObjectRef> objCreated;
};

} // namespace level
