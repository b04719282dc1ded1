// A log that keeps its lines, so tests can check what the engine said.
#pragma once

#include "platform/Log.h"

#include <string>
#include <vector>

namespace tests {

/// Keeps every line as "info: ..." or "error: ...".
class RecordingLog final : public platform::Log {
public:
    void info(std::string_view line) override { lines.push_back("info: " + std::string(line)); }
    void error(std::string_view line) override { lines.push_back("error: " + std::string(line)); }

    /// Number of lines containing `part`.
    int count(std::string_view part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines;
};

} // namespace tests
