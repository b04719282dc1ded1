// A booster zone: the wind it gives the ball that enters it.
#include "ball/Booster.h"

namespace ball {

void Booster::describe(platform::FieldList<Booster>& f) { f.field("vitr", &Booster::vitr); }

void Booster::start() {
    rend = object().getComponent<platform::MeshRenderer>();
    if (platform::MeshRenderer* renderer = rend.get()) renderer->setEnabled(false);
}

} // namespace ball
