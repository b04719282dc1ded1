// Whole files as bytes, for tests that write damaged files or compare a file before and after.
#pragma once

#include <filesystem>
#include <string>

namespace tests {

/// The whole content of a file ("" when it cannot be read).
std::string readBytes(const std::filesystem::path& file);
/// Writes `bytes` to `file`, replacing what was there.
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

} // namespace tests
