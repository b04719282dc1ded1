// The player's records and counts as the game reads them back: a stored value that the game never
// writes (set by hand, by a broken tool, by a bad sector) counts as absent instead of being trusted.
#include "controller/StoredRecords.h"

#include "controller/LevelIdentity.h"
#include "controller/StoreKeys.h"

#include <cmath>
#include <limits>
#include <string>

namespace controller {

namespace {

// Lower than every range below: a key that is absent, or holds a float or a string, reads as this.
constexpr std::int32_t notAnInt = std::numeric_limits<std::int32_t>::min();

std::optional<std::int32_t> storedInt(const platform::Store& store, std::string_view key, std::int32_t lowest,
                                      std::int32_t highest) {
    const std::int32_t value = store.getInt(key, notAnInt);
    return value >= lowest && value <= highest ? std::optional(value) : std::nullopt;
}

std::string recordKey(std::string_view level, std::string_view record) {
    return std::string(level) + std::string(record);
}

} // namespace

std::optional<std::int32_t> storedBestTime(const platform::Store& store, std::string_view level) {
    return storedInt(store, recordKey(level, keys::timeRecord), 1, longestRecordSeconds);
}

std::optional<std::int32_t> storedStars(const platform::Store& store, std::string_view level) {
    return storedInt(store, recordKey(level, keys::starsRecord), 0, 3);
}

std::optional<std::int32_t> storedScore(const platform::Store& store, std::string_view level) {
    return storedInt(store, recordKey(level, keys::scoreRecord), 0, 0);
}

std::optional<std::int32_t> storedGems(const platform::Store& store) {
    return storedInt(store, keys::totalGems, 0, std::numeric_limits<std::int32_t>::max());
}

float storedRunTime(const platform::Store& store) {
    const float seconds = store.getFloat(keys::runTime, -1.0f);
    return seconds >= 0.0f && seconds <= static_cast<float>(longestRecordSeconds) ? seconds : 0.0f;
}

std::int32_t completedDifficulties(const platform::Store& store, std::int32_t number) {
    std::int32_t total = 0;
    for (std::int32_t difficulty = easy; difficulty <= insane; ++difficulty) {
        if (storedBestTime(store, levelName({number, difficulty}))) ++total;
    }
    return total;
}

std::int32_t addSaturating(std::int32_t count, std::int32_t more) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    return count > most - more ? most : count + more;
}

} // namespace controller
