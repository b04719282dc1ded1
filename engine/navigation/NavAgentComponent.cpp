// The engine's navigation agent: walks its object straight to a destination over the ground.
#include "engine/navigation/NavAgentComponent.h"

#include "platform/World.h"

#include <algorithm>

namespace engine::navigation {

void NavAgentComponent::describe(platform::FieldList<NavAgentComponent>& f) {
    f.field("speed", &NavAgentComponent::speed_).field("stoppingDistance", &NavAgentComponent::stoppingDistance_);
}

void NavAgentComponent::setDestination(platform::Vec3 destination) {
    destination_ = destination;
    hasPath_ = true;
}

void NavAgentComponent::update() {
    if (!hasPath_) return;
    platform::Object& self = object();
    const platform::Vec3 at = self.position();
    const platform::Vec3 flat{destination_.x - at.x, 0.0f, destination_.z - at.z};
    const float left = flat.length() - stoppingDistance_;
    if (left <= 0.0f) {
        hasPath_ = false;
        return;
    }
    const float step = speed_ * world().time().deltaTime();
    // The last step lands on the stopping point and ends the walk there.
    if (step >= left) hasPath_ = false;
    self.setPosition(at + flat.normalized() * std::min(step, left));
}

} // namespace engine::navigation
