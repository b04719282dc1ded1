// Log lines to stderr and to a log file beside the save.
#pragma once

#include "platform/Log.h"

#include <filesystem>
#include <fstream>
#include <iosfwd>

namespace engine::core {

/// Writes "info: LINE" and "error: LINE" to an output stream (stderr by default) and, when a
/// path is given, appends them to that file. A log file that cannot be opened is reported once
/// on the stream and then skipped.
class StreamLog final : public platform::Log {
public:
    explicit StreamLog(std::ostream& out);
    StreamLog(std::ostream& out, const std::filesystem::path& file);

    void info(std::string_view line) override;
    void error(std::string_view line) override;

private:
    void write(std::string_view level, std::string_view line);

    std::ostream& out_;
    std::ofstream file_;
};

} // namespace engine::core
