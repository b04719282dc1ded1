// The `orvball replays` command: the replays beside a save, listed or deleted.
#include "engine/replay/ReplayTool.h"

#include "engine/core/StreamLog.h"
#include "engine/replay/ReplayBook.h"
#include "engine/store/DefaultSavePath.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <ostream>

namespace engine::replay {

namespace {

// Reads the command line into either a listing or a deletion, then opens the replays file beside
// the chosen save and carries it out. Arguments are settled before the file is opened, so a usage
// error returns 2 without touching it. Listing writes to out, while complaints and the book's log
// go to err.
constexpr const char* usage = "usage: orvball replays list | delete ID [--save PATH]";

// Three decimals, so 12.5 gives "12.500"; snprintf cuts a longer text to fit the buffer.
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

} // namespace

std::string dateText(long long secondsSince1970) {
    const auto at = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    // localtime_r fills the caller's own struct rather than a buffer shared across the program.
    localtime_r(&at, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

int runReplayTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words;
    std::filesystem::path save;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The option may stand before, between or after the words: "delete 7 --save a.db" leaves
        // the words "delete" and "7". A second --save, or one with no path or an empty one, is a
        // usage error.
        if (args[i] != "--save") {
            words.push_back(args[i]);
        } else if (!save.empty() || i + 1 == args.size() || args[i + 1].empty()) {
            err << usage << '\n';
            return 2;
        } else {
            save = args[++i];
        }
    }
    std::int64_t id = 0;
    const bool list = words.size() == 1 && words[0] == "list";
    const bool remove = words.size() == 2 && words[0] == "delete" &&
                        std::from_chars(words[1].data(), words[1].data() + words[1].size(), id).ptr ==
                            words[1].data() + words[1].size();
    if (!list && !remove) {
        err << usage << '\n';
        return 2;
    }
    if (save.empty()) save = store::defaultSavePath();
    core::StreamLog log(err);
    std::string error;
    auto book = ReplayBook::open(ReplayBook::besideSave(save), log, error);
    if (!book) {
        err << "orvball replays: " << error << '\n';
        return 1;
    }
    // A deletion that works prints nothing; the exit status alone reports it.
    if (remove) {
        if (book->remove(id)) return 0;
        err << "orvball replays: there is no replay " << id << '\n';
        return 1;
    }
    for (const ReplayInfo& r : book->list()) {
        out << r.id << '\t' << r.scene << '\t' << dateText(r.startedAt) << '\t' << outcomeText(r.finished) << '\t'
            << seconds(r.gameSeconds) << '\n';
    }
    return 0;
}

} // namespace engine::replay
