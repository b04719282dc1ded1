// The player's records and counts as the game reads them back: a stored value that the game never
// writes (set by hand, by a broken tool, by a bad sector) counts as absent instead of being trusted.
#pragma once

#include "platform/Store.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace controller {

/// The longest run a record keeps: one day. A stored time beyond it, or of 0 s or less, was not
/// written by a finished run.
inline constexpr std::int32_t longestRecordSeconds = 24 * 60 * 60;

/// The best time of the level named `level` ("level3h"), in whole seconds, or nothing when the key
/// is absent or holds anything but an integer from 1 to longestRecordSeconds.
std::optional<std::int32_t> storedBestTime(const platform::Store& store, std::string_view level);
/// The best star rating of `level`, or nothing unless it is an integer from 0 to 3.
std::optional<std::int32_t> storedStars(const platform::Store& store, std::string_view level);
/// The best score of `level`, or nothing unless it is the integer 0, the only score the game writes.
std::optional<std::int32_t> storedScore(const platform::Store& store, std::string_view level);
/// The gems owned, or nothing unless "totalGems" is an integer of 0 or more.
std::optional<std::int32_t> storedGems(const platform::Store& store);
/// The play time carried over by the saved run ("t"), or 0 when it holds anything but a float
/// from 0 to longestRecordSeconds.
float storedRunTime(const platform::Store& store);

/// How many difficulties of level `number` (1 to 8) hold a best time.
std::int32_t completedDifficulties(const platform::Store& store, std::int32_t number);

/// `count` + `more` (`more` >= 0), held at the largest integer instead of wrapping negative.
std::int32_t addSaturating(std::int32_t count, std::int32_t more);

} // namespace controller
