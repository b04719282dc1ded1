// One program writing a save at a time: a lock file beside it, held for as long as the program plays.
#include "engine/store/SaveLock.h"

#include "engine/store/MoveAside.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine::store {

namespace {

// The holder writes its id right after it takes the lock; a program that finds the lock taken in
// that moment waits this long for the id to appear.
constexpr int holderIdTries = 40;
constexpr auto holderIdWait = std::chrono::milliseconds(25);

std::string quoted(const std::filesystem::path& path) {
    return '\'' + path.string() + '\'';
}

// The process id written in the lock file, or 0 when it holds none (yet).
long holderId(int fd) {
    char text[32];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    long pid = 0;
    if (n <= 0) return 0;
    const auto [end, error] = std::from_chars(text, text + n, pid);
    return error == std::errc() && end != text && pid > 0 ? pid : 0;
}

std::string inUse(int fd) {
    long pid = holderId(fd);
    for (int tries = 1; pid == 0 && tries < holderIdTries; ++tries) {
        std::this_thread::sleep_for(holderIdWait);
        pid = holderId(fd);
    }
    return "the save is in use by another orvball (pid " + (pid > 0 ? std::to_string(pid) : std::string("unknown")) +
           ")";
}

bool writeHolderId(int fd) {
    const std::string text = std::to_string(::getpid()) + '\n';
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

} // namespace

std::filesystem::path SaveLock::fileFor(const std::filesystem::path& save) {
    return companionFile(save, ".lock");
}

std::unique_ptr<SaveLock> SaveLock::acquire(const std::filesystem::path& save, std::string& problem) {
    const std::filesystem::path file = fileFor(save);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        problem = "the save cannot be kept: cannot open the lock file " + quoted(file) + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        problem = why == EWOULDBLOCK ? inUse(fd) : "the save cannot be kept: cannot lock " + quoted(file) + ": " + std::strerror(why);
        ::close(fd);
        return nullptr;
    }
    if (!writeHolderId(fd)) {
        problem = "the save cannot be kept: cannot write the lock file " + quoted(file) + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SaveLock>(new SaveLock(fd));
}

SaveLock::~SaveLock() {
    ::close(fd_);
}

} // namespace engine::store
