// One program writing a save at a time: a lock file beside it, held for as long as the program plays.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine::store {

/// An exclusive lock on the file `save`.lock beside a save, which holds the process id of its
/// holder. The system releases it when the holder ends, however it ends, so a killed game never
/// leaves its save locked. The file itself stays (removing it would let a third program lock a
/// new file while a second still waits on the old one).
class SaveLock {
public:
    /// Takes the lock for `save`. When another program holds it, returns nothing and sets
    /// `problem` to "the save is in use by another orvball (pid N)"; when the lock file cannot be
    /// made or written, to "the save cannot be kept: " and a reason naming the file.
    static std::unique_ptr<SaveLock> acquire(const std::filesystem::path& save, std::string& problem);
    /// The lock file of `save`.
    static std::filesystem::path fileFor(const std::filesystem::path& save);

    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace engine::store
