// A record of what each save made durable, kept beside a run so that a test can kill the run and check the file.
#pragma once

#include "engine/store/StoredValue.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine::store {

/// Appends one record per save to a text file, synced at each step, so that a test can kill the
/// run anywhere and know what the save may hold. A record is tab-separated lines, text escaped as
/// escapedText() does:
///   set KEY KIND VALUE      the save writes KEY with that value
///   delete KEY              the save removes KEY
///   saving N                the N-th record (1, 2, ...) is whole; written before its transaction
///   flush N                 the N-th save committed
///   failed N                the N-th save was refused, and nothing of it reached the file
/// After a kill, a record with "flush" is in the save; a last record with "saving" and neither
/// "flush" nor "failed" may be in it or not (the save may be one record ahead of the journal);
/// lines after the last "saving" belong to a save that had not begun.
class FlushJournal {
public:
    /// Opens (creating or appending to) `path`; on failure returns nothing and sets `error`.
    static std::unique_ptr<FlushJournal> open(const std::filesystem::path& path, std::string& error);
    ~FlushJournal();
    FlushJournal(const FlushJournal&) = delete;
    FlushJournal& operator=(const FlushJournal&) = delete;

    /// Writes the record of a save about to begin: the `written` keys with their value in `values`.
    void begin(const StoredValues& values, const KeySet& written);
    /// Writes how the save begun last ended.
    void end(bool committed);

private:
    explicit FlushJournal(int fd) : fd_(fd) {}

    void append(const std::string& text);

    int fd_;
    int saves_ = 0;
};

} // namespace engine::store
