// A record of what each save made durable, kept beside a run so that a test can kill the run and check the file.
#include "engine/store/FlushJournal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine::store {

std::unique_ptr<FlushJournal> FlushJournal::open(const std::filesystem::path& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path.string() + ": cannot open the flush journal: " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<FlushJournal>(new FlushJournal(fd));
}

FlushJournal::~FlushJournal() {
    ::close(fd_);
}

void FlushJournal::begin(const StoredValues& values, const KeySet& written) {
    std::string text;
    for (const std::string& key : written) {
        const auto found = values.find(key);
        if (found == values.end()) {
            text += "delete\t" + escapedText(key) + '\n';
        } else {
            text += "set\t" + escapedText(key) + '\t' + std::string(kindName(found->second)) + '\t' +
                    escapedText(valueText(found->second)) + '\n';
        }
    }
    append(text + "saving\t" + std::to_string(++saves_) + '\n');
}

void FlushJournal::end(bool committed) {
    append((committed ? "flush\t" : "failed\t") + std::to_string(saves_) + '\n');
}

void FlushJournal::append(const std::string& text) {
    // One write per step and a sync before the game goes on: a kill can only cut the last step.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd_);
}

} // namespace engine::store
