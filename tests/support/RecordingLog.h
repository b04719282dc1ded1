// A log that keeps its lines, so tests can check what the engine said.
#pragma once

#include "platform/Log.h"

#include <string>
#include <vector>

namespace tests {

/// Keeps every line: in `lines` as "info: ..." or "error: ...", and by level in `infos` and `errors`.
class RecordingLog final : public platform::Log {
public:
    void info(std::string_view line) override {
        lines.push_back("info: " + std::string(line));
        infos.emplace_back(line);
    }
    void error(std::string_view line) override {
        lines.push_back("error: " + std::string(line));
        errors.emplace_back(line);
    }

    /// Number of lines containing `part`.
    int count(std::string_view part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines;
    std::vector<std::string> infos;
    std::vector<std::string> errors;
};

} // namespace tests
