// Log lines to stderr and to a log file beside the save.
#include "engine/core/StreamLog.h"

#include <ostream>
#include <system_error>

namespace engine::core {

StreamLog::StreamLog(std::ostream& out) : out_(out) {}

StreamLog::StreamLog(std::ostream& out, const std::filesystem::path& file) : out_(out) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    file_.open(file, std::ios::app);
    if (!file_) out_ << "error: cannot open the log file " << file.string() << "; logging to stderr only\n";
}

void StreamLog::info(std::string_view line) { write("info", line); }

void StreamLog::error(std::string_view line) { write("error", line); }

void StreamLog::write(std::string_view level, std::string_view line) {
    out_ << level << ": " << line << '\n';
    if (file_) {
        file_ << level << ": " << line << '\n';
        file_.flush();
    }
}

} // namespace engine::core
