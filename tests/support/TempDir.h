// A fresh folder per test, removed afterwards.
#pragma once

#include <filesystem>

namespace tests {

/// Creates a unique empty folder under the system's temp folder; removes it with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace tests
