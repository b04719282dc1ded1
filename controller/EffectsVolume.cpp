// The loudness of the sound effects, kept in the store and given to the engine.
#include "controller/EffectsVolume.h"

#include "controller/StoreKeys.h"

#include <algorithm>
#include <cmath>

namespace controller {

float storedEffectsVolume(const platform::Store& store) {
    if (!store.hasKey(keys::effectsVolume)) return 1.0f;
    const float volume = store.getFloat(keys::effectsVolume, 1.0f);
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void setEffectsVolume(platform::World& world, float volume) {
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    world.store().setFloat(keys::effectsVolume, volume);
    world.sound().setEffectsVolume(volume);
}

} // namespace controller
