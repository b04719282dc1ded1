// Shared pieces of the store tests: files, bytes and child processes.
#pragma once

#include "tests/support/FileBytes.h"
#include "tests/support/RecordingLog.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::store::test {

/// `file` with `suffix` appended to its name, as SQLite names a database's -wal and -shm files.
std::filesystem::path companion(const std::filesystem::path& file, const char* suffix);

/// Runs fixed SQL on `path` through a plain connection, as another program would.
void execOn(const std::filesystem::path& path, const char* sql);

using ::tests::readBytes;
using ::tests::writeBytes;

/// Called by a child at the moment it should die: sends `report` (empty: all went as expected)
/// and waits, never returning, until the parent kills it.
using ReportThenWait = std::function<void(const std::string& report)>;

/// Forks; the child runs `body`, which ends by calling its ReportThenWait while the objects it
/// made are still alive, so no destructor or exit handler runs before SIGKILL. Returns the child's
/// report, or what went wrong with the child itself.
std::string runInChildThenKill(const std::function<void(const ReportThenWait&)>& body);

} // namespace engine::store::test
