// The first-start defaults: store keys that every installation has from its first launch on.
#include "controller/FirstStart.h"

#include "controller/LevelIdentity.h"
#include "controller/StoreKeys.h"

#include <string_view>

namespace controller {

namespace {

// Seeds the store with the values a new installation needs and returns the ones the caller keeps.
// Each key is tested on its own, so a start that was cut short is completed by the next one.
constexpr std::string_view idCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int idLength = 8;

std::string newDeviceID(platform::Random& random) {
    random.reseed();
    std::string id;
    for (int i = 0; i < idLength; ++i) {
        const std::int32_t index = random.range(0, static_cast<std::int32_t>(idCharacters.size()));
        id += idCharacters[static_cast<std::size_t>(index)];
    }
    return id;
}

// Returns the stored value when the key exists, so a setting changed since the first start
// survives; `fallback` counts only for an absent key.
std::int32_t ensureInt(platform::Store& store, std::string_view key, std::int32_t fallback) {
    if (store.hasKey(key)) return store.getInt(key);
    store.setInt(key, fallback);
    store.save();
    return fallback;
}

} // namespace

StartupValues applyFirstStartDefaults(platform::Store& store, platform::Random& random, platform::Log& log) {
    StartupValues values;
    if (!store.hasKey(keys::deviceID)) {
        const std::string id = newDeviceID(random);
        log.info("DEVICE ID: " + id);
        store.setString(keys::deviceID, id);
        store.save();
    }
    // Read back from the store, so first and later starts take the identifier the same way.
    values.deviceID = store.getString(keys::deviceID);
    values.controlType = ensureInt(store, keys::controlType, 1);
    // Called for the write alone: this opens level 1 easy, and the returned value is not needed.
    ensureInt(store, levelKey({firstLevel, easy}), 1);
    ensureInt(store, keys::google, 0);
    return values;
}

} // namespace controller
