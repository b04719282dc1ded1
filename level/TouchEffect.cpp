// A particle effect that the ball sets off by touching this object's trigger.
#include "level/TouchEffect.h"

#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace level {

// Answers a matching object's entry into the trigger with a fresh copy of a template; nothing
// records earlier entries, so each one makes another copy.
void TouchEffect::describe(platform::FieldList<TouchEffect>& f) {
    f.field("effect", &TouchEffect::effect)
        .field("tag", &TouchEffect::tag)
        .field("at", &TouchEffect::at)
        .field("tint", &TouchEffect::tint);
}

void TouchEffect::onTriggerEnter(platform::Collider& other) {
    // Without a template name there is nothing to copy.
    if (other.object().tag() != tag || effect.name.empty()) return;
    const platform::Object* place = at.get();
    const platform::Vec3 where = (place ? *place : object()).position();
    platform::Object* copy = world().instantiate(effect, where, platform::Quat::identity());
    // The default tint has zero alpha, which leaves the copy's own colour alone.
    if (!copy || tint.a <= 0.0f) return;
    if (auto* particles = copy->getComponent<platform::ParticleSystem>()) particles->setColor(tint);
}

} // namespace level
