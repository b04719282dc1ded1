// Whole files as bytes, for tests that write damaged files or compare a file before and after.
#include "tests/support/FileBytes.h"

#include <fstream>
#include <sstream>

namespace tests {

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace tests
