// The replays beside the save, as the game's menu lists, deletes and asks to watch them.
#include "engine/runtime/LocalReplays.h"

#include "engine/replay/ReplayTool.h"

namespace engine::runtime {

replay::ReplayBook* LocalReplays::book() {
    if (!book_) {
        std::string error;
        book_ = replay::ReplayBook::open(file_, log_, error);
        if (!book_) log_.error(error);
    }
    return book_.get();
}

std::vector<platform::ReplayEntry> LocalReplays::list() {
    std::vector<platform::ReplayEntry> entries;
    if (replay::ReplayBook* replays = book()) {
        for (const replay::ReplayInfo& r : replays->list()) {
            entries.push_back({r.id, r.scene, replay::dateText(r.startedAt), r.finished, r.gameSeconds});
        }
    }
    return entries;
}

bool LocalReplays::remove(std::int64_t id) {
    replay::ReplayBook* replays = book();
    return replays && replays->remove(id);
}

bool LocalReplays::watch(std::int64_t id) {
    if (!endSession_) return false;
    asked_ = id;
    endSession_();
    return true;
}

} // namespace engine::runtime
