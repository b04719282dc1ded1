// The animation component type that scenes may name.
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/AnimationComponent.h"

namespace engine::animation {

void registerAnimationComponents(platform::ComponentRegistry& registry) {
    registry.add<AnimationComponent>("Animation");
    registry.nameInterface<platform::Animation>("Animation");
}

} // namespace engine::animation
