// The first-start defaults: store keys that every installation has from its first launch on.
#pragma once

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Store.h"

#include <cstdint>
#include <string>

namespace controller {

/// What the controller keeps of the defaults.
struct StartupValues {
    std::string deviceID;
    std::int32_t controlType = 1;
};

/// Writes each default whose key is absent and saves the store right after it, so a first
/// start saves four times and a later start not at all. In this order: "deviceID" (8 characters
/// from the 62 letters and digits, drawn with a freshly seeded `random`, logged as "DEVICE ID: "
/// and the identifier), "controlType" = 1, "level1e" = 1, "google" = 0.
StartupValues applyFirstStartDefaults(platform::Store& store, platform::Random& random, platform::Log& log);

} // namespace controller
