// A log for command-line use: error lines to a stream, information lines dropped.
#include "engine/store/StreamLog.h"

namespace engine::store {

// A tool's output is read by people and scripts; the store's chatter would only get in the way.
void StreamLog::info(std::string_view) {}

void StreamLog::error(std::string_view line) {
    errors_ << "orvball store: " << line << '\n';
}

} // namespace engine::store
