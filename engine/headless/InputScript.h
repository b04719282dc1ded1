// Scripted device input for headless runs: what the player does, frame by frame.
#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::headless {

/// One scripted input event, applied at the start of its frame (frame 0 is the first).
struct InputEvent {
    enum class Kind { Axis, Tilt, Back, Press };
    std::uint64_t frame = 0;
    Kind kind = Kind::Back;
    std::string name;      ///< axis name or widget name
    float value = 0.0f;    ///< axis value
    platform::Vec3 tilt;   ///< acceleration in g
    int line = 0;          ///< line in the script, for messages
};

/// A parsed input script. Text format, one event per line, '#' starts a comment:
///   FRAME axis NAME VALUE    axis keeps VALUE (-1..1) from FRAME on
///   FRAME tilt X Y Z         device acceleration in g from FRAME on
///   FRAME back               the Back key goes down during FRAME
///   FRAME press WIDGET       the widget named WIDGET is pressed during FRAME
class InputScript {
public:
    /// Parses `text`; on failure returns nothing and sets `error` to "SOURCE:LINE: what was expected".
    static bool parse(const std::string& text, const std::string& source, InputScript& out, std::string& error);
    /// Reads and parses a file; errors name the file.
    static bool load(const std::string& path, InputScript& out, std::string& error);

    /// Events in frame order (stable for events of one frame).
    const std::vector<InputEvent>& events() const { return events_; }

private:
    std::vector<InputEvent> events_;
};

} // namespace engine::headless
