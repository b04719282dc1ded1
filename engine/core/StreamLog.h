// Log lines to a stream (stderr for the programs) and to a log file beside the save.
#pragma once

#include "platform/Log.h"

#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>

namespace engine::core {

/// Writes "info: LINE" and "error: LINE" to an output stream and, when a path is given, appends
/// them to that file. A log file that cannot be opened is reported once on the stream and then
/// skipped. The stream outlives the log.
class StreamLog final : public platform::Log {
public:
    explicit StreamLog(std::ostream& out);
    StreamLog(std::ostream& out, const std::filesystem::path& file);
    /// For a command-line tool: each error as "TOOL: LINE", information dropped, since a tool's
    /// output is read by people and scripts and the engine's chatter would only get in the way.
    static StreamLog forTool(std::ostream& out, std::string tool);

    void info(std::string_view line) override;
    void error(std::string_view line) override;

private:
    StreamLog(std::ostream& out, std::string errorPrefix, bool showInfo);
    void write(std::string_view prefix, std::string_view line);

    std::ostream& out_;
    std::ofstream file_;
    std::string errorPrefix_ = "error: ";
    bool showInfo_ = true;
};

} // namespace engine::core
