// A record of what each save made durable, kept beside a run so that a test can kill the run and check the file.
#pragma once

#include "engine/store/StoredValue.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::store {

/// Appends one record per completed save to a text file and syncs it before returning, so that a
/// record in the file means its values were in the save before the record was written. A record is
/// tab-separated lines, text escaped as escapedText() does:
///   set KEY KIND VALUE      the save wrote KEY with that value
///   delete KEY              the save removed KEY
///   flush N                 the end of the N-th record (1, 2, ...); lines after the last of these
///                           belong to a record cut short
class FlushJournal {
public:
    /// Opens (creating or appending to) `path`; on failure returns nothing and sets `error`.
    static std::unique_ptr<FlushJournal> open(const std::filesystem::path& path, std::string& error);
    ~FlushJournal();
    FlushJournal(const FlushJournal&) = delete;
    FlushJournal& operator=(const FlushJournal&) = delete;

    /// Writes the record of one save: the `written` keys with their value in `values`.
    void record(const StoredValues& values, const KeySet& written);

private:
    explicit FlushJournal(int fd) : fd_(fd) {}

    int fd_;
    int flushes_ = 0;
};

} // namespace engine::store
