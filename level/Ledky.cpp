// One LED of the colour display: dark until the ball lights it with a crate's colour.
#include "level/Ledky.h"

#include "platform/Render.h"

namespace level {

void Ledky::describe(platform::FieldList<Ledky>& f) { f.field("texturaCerna", &Ledky::texturaCerna); }

void Ledky::start() { SetBlack(); }

void Ledky::SetBlack() {
    platform::MeshRenderer* renderer = object().getComponent<platform::MeshRenderer>();
    if (!renderer) return;
    renderer->setColor({0.0f, 0.0f, 0.0f, 1.0f});
    renderer->setTexture(texturaCerna);
}

} // namespace level
