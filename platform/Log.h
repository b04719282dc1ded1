// Log lines: diagnostics in the game's own words, never shown to the player.
#pragma once

#include <string_view>

namespace platform {

/// Writes one line per call to stderr and to the log file beside the save.
class Log {
public:
    virtual ~Log() = default;
    /// An information line.
    virtual void info(std::string_view line) = 0;
    /// An error line: something was wrong in data or state, and the game went on.
    virtual void error(std::string_view line) = 0;
};

} // namespace platform
