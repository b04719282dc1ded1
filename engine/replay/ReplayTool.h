// The `orvball replays` command: the replays beside a save, listed or deleted.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace engine::replay {

/// Runs `orvball replays list [--save PATH]` (one line per replay, newest first:
/// "id<TAB>scene<TAB>date<TAB>outcome<TAB>game seconds") or `orvball replays delete ID [--save PATH]`.
/// Returns 0, 1 after one line on `err` when the file cannot be used or there is no such
/// replay, or 2 with the usage on a bad command line.
int runReplayTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The local date and time of `secondsSince1970`, as "YYYY-MM-DD HH:MM".
std::string dateText(long long secondsSince1970);

} // namespace engine::replay
