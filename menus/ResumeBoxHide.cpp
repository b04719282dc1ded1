// Makes a checkpoint box invisible while it keeps its place and trigger.
#include "menus/ResumeBoxHide.h"

#include "platform/Render.h"

namespace menus {

void ResumeBoxHide::start() {
    if (platform::MeshRenderer* mesh = object().getComponent<platform::MeshRenderer>()) mesh->setEnabled(false);
}

} // namespace menus
