// A particle effect where the ball rises after a death.
#include "level/RiseEffect.h"

#include "platform/World.h"

namespace level {

void RiseEffect::describe(platform::FieldList<RiseEffect>& f) { f.field("effect", &RiseEffect::effect); }

void RiseEffect::start() {
    player_ = object().getComponent<ball::OrvPlayer>();
    if (const ball::OrvPlayer* player = player_.get()) risen_ = player->deaths;
}

void RiseEffect::lateUpdate() {
    const ball::OrvPlayer* player = player_.get();
    // A death is counted at once; the ball is put back at the rise point a frame later.
    if (!player || player->dieAndRise || player->deaths == risen_) return;
    risen_ = player->deaths;
    if (!effect.name.empty()) world().instantiate(effect, object().position(), platform::Quat::identity());
}

} // namespace level
