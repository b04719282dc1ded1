// The `orvball store` command: reading and editing a save, for players and support.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace engine::store {

/// Runs `orvball store` with `args` (the words after "store"): `dump`, `get KEY`,
/// `set KEY int|float|string VALUE` or `delete KEY`, with `--save PATH` anywhere (default
/// defaultSavePath()). `dump` writes `key<TAB>kind<TAB>value` lines sorted by key, with backslash,
/// tab, CR and newline escaped as \\ \t \r \n; `get` writes the bare value. Results go to `out`,
/// messages to `err`. Returns the exit status: 0 done, 1 absent key, absent file or failed save,
/// 2 bad usage or value.
int runStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace engine::store
