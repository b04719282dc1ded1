// The replays beside the save, as the game's menu lists, deletes and asks to watch them.
#include "engine/runtime/LocalReplays.h"

#include "engine/replay/BallPath.h"
#include "engine/replay/ReplayTool.h"
#include "engine/replay/ReplayToWatch.h"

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

// Checked before the session ends for it, so that a replay that cannot play is told where it
// was chosen, not after the menu has gone and come back. Its frames are read once, when it plays.
bool LocalReplays::watch(std::int64_t id, std::string& refusal) {
    if (!endSession_) {
        // A device that plays no replay: the row says so, rather than doing nothing at a tap.
        refusal = "Replays cannot be watched on this device";
        return false;
    }
    replay::ReplayBook* replays = book();
    replay::Refusal refused{"replays file cannot be read", "The replays cannot be read"};
    if (!replays || !replay::checkReplay(*replays, id, refused)) {
        log_.error(refused.line);
        refusal = refused.caption;
        return false;
    }
    asked_ = id;
    endSession_();
    return true;
}

// Only this build's runs: the same build is the one sure way to the same course (its scene, the
// templates and meshes it is made of, and the physics that moved the ball along it).
std::vector<platform::Vec3> LocalReplays::bestRunPath(std::string_view scene) {
    replay::ReplayBook* replays = watching_ ? nullptr : book();
    if (!replays) return {};
    const std::optional<replay::ReplayInfo> best = replays->bestOf(scene, replay::buildId());
    return best ? replay::decodePath(replays->pathOf(best->id)) : std::vector<platform::Vec3>{};
}

} // namespace engine::runtime
