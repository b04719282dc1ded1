// A fresh folder per test, removed afterwards.
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tests {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvball-test-XXXXXX").string();
    // mkdtemp() replaces the six X characters in place, so `pattern` then holds the name of the
    // folder it created.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace tests
