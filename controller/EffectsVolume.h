// The loudness of the sound effects, kept in the store and given to the engine.
#pragma once

#include "platform/World.h"

namespace controller {

/// The stored effects volume ("sfxvolume"), 0 to 1: 1 when absent, and a value of another kind
/// or out of range is taken as the nearest sensible one rather than trusted.
float storedEffectsVolume(const platform::Store& store);
/// Stores `volume` (clamped to 0..1, not saved at once) and makes it heard.
void setEffectsVolume(platform::World& world, float volume);

} // namespace controller
