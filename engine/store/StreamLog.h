// A log for command-line use: error lines to a stream, information lines dropped.
#pragma once

#include "platform/Log.h"

#include <ostream>

namespace engine::store {

/// Writes each error line to `errors` (which must outlive the log); information is not shown.
class StreamLog final : public platform::Log {
public:
    explicit StreamLog(std::ostream& errors) : errors_(errors) {}
    void info(std::string_view line) override;
    void error(std::string_view line) override;

private:
    std::ostream& errors_;
};

} // namespace engine::store
