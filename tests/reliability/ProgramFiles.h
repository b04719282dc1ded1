// What the tests of the real program share: running it, reading its files and its output.
#pragma once

#include "tests/support/FileBytes.h"
#include "tests/support/ProgramRun.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tests {

/// Runs the game program built with the tests.
ProgramResult runGame(const std::vector<std::string>& args);

/// `count` bytes from a generator seeded with `seed`: the same garbage on every run.
std::string garbage(std::size_t count, unsigned seed);
/// A copy of the game's assets folder at `to`, for tests that break one of its files.
void copyAssets(const std::filesystem::path& to);

/// The lines of `output` that report a problem: everything but information lines, the run's
/// summary and reports, and the usage text.
std::vector<std::string> problemLines(const std::string& output);
/// Whether a sanitizer (address, undefined behaviour, leaks) reported anything in `output`.
bool sanitizerReported(const std::string& output);

} // namespace tests
