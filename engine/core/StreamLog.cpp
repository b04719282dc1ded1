// Log lines to a stream (stderr for the programs) and to a log file beside the save.
#include "engine/core/StreamLog.h"

#include <ostream>
#include <system_error>

namespace engine::core {

// Passes each line, with its prefix, through write() to the stream and, when a path was given, to
// a file; info() gets there only while showInfo_ is set.
StreamLog::StreamLog(std::ostream& out) : out_(out) {}

StreamLog::StreamLog(std::ostream& out, const std::filesystem::path& file) : out_(out) {
    // Not checked: if the directory is missing, the open below fails and reports it.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    file_.open(file, std::ios::app);
    if (!file_) out_ << "error: cannot open the log file " << file.string() << "; logging to stderr only\n";
}

StreamLog::StreamLog(std::ostream& out, std::string errorPrefix, bool showInfo)
    : out_(out), errorPrefix_(std::move(errorPrefix)), showInfo_(showInfo) {}

StreamLog StreamLog::forTool(std::ostream& out, std::string tool) { return StreamLog(out, tool + ": ", false); }

void StreamLog::info(std::string_view line) {
    if (showInfo_) write("info: ", line);
}

void StreamLog::error(std::string_view line) { write(errorPrefix_, line); }

void StreamLog::write(std::string_view prefix, std::string_view line) {
    out_ << prefix << line << '\n';
    // A failed file write leaves the state set, so later lines go to the stream only.
    if (file_) {
        file_ << prefix << line << '\n';
        // Flushed per line so that a crash loses none already written.
        file_.flush();
    }
}

} // namespace engine::core
