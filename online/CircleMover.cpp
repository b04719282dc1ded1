// A scripted mover for demos: carries its object round a circle in the x-y plane.
#include "online/CircleMover.h"

#include "platform/World.h"

#include <cmath>

namespace online {

void CircleMover::describe(platform::FieldList<CircleMover>& fields) {
    fields.field("centre", &CircleMover::centre).field("radius", &CircleMover::radius).field("period", &CircleMover::period);
}

void CircleMover::update() {
    if (!(period > 0.0f)) return;
    const float angle = 2.0f * 3.14159265358979f * world().time().time() / period;
    object().setPosition(centre + platform::Vec3{radius * std::cos(angle), radius * std::sin(angle), 0.0f});
}

} // namespace online
