// The start-up component of every scene: makes the controller object when the scene has none.
#include "controller/OrvUIStarter.h"

#include "platform/World.h"

namespace controller {

void OrvUIStarter::describe(platform::FieldList<OrvUIStarter>& f) {
    f.field("menuUI_ANDROID", &OrvUIStarter::menuUI_ANDROID);
}

void OrvUIStarter::awake() {
    world().log().info("STAERTET");
    if (world().find("OrvUI_ANDROID") || m_Go) return;
    platform::Object* copy = world().instantiate(menuUI_ANDROID);
    if (!copy) return;
    copy->setName("OrvUI");
    copy->setActive(true);
    m_Go = copy;
}

} // namespace controller
