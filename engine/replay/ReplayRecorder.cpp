// Records each level play into the replays file as it goes, a chunk of frames at a time.
#include "engine/replay/ReplayRecorder.h"

#include <chrono>

namespace engine::replay {

ReplayBook* ReplayRecorder::book() {
    if (book_ || unusable_) return book_.get();
    std::string error;
    book_ = ReplayBook::open(file_, log_, error);
    if (!book_) {
        // A game that cannot record still plays.
        unusable_ = true;
        log_.error(error + "; no replay is recorded");
    }
    return book_.get();
}

void ReplayRecorder::begin(const LevelStart& start, bool continued, bool keepsPath) {
    end(std::nullopt);
    if (unusable_) return;
    writer_ = FrameWriter{};
    path_.reset();
    if (keepsPath) path_.emplace();
    ReplayInfo info;
    info.scene = start.scene;
    info.startedAt = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    info.build = build_;
    info.continued = continued;
    info_ = std::move(info);
    start_ = encodeStart(start);
}

void ReplayRecorder::add(const ReplayFrame& frame) {
    if (!info_) return;
    writer_.add(frame);
    ++info_->frames;
    info_->unscaledSeconds += static_cast<double>(frame.seconds);
}

void ReplayRecorder::flush(const PlayProgress& progress) {
    if (!info_) return;
    info_->finished = progress.finished;
    info_->gameSeconds = progress.gameSeconds;
    info_->endState = progress.state;
    ReplayBook* file = book();
    if (file && info_->id == 0) {
        const std::optional<std::int64_t> id = file->begin(*info_, start_);
        info_->id = id.value_or(0);
        start_.clear();
    }
    // A failed write is logged once by the book; recording stops rather than leave a gap.
    const std::optional<std::string> path = path_ ? std::optional(path_->take()) : std::nullopt;
    if (!file || info_->id == 0 || !file->append(*info_, writer_.take(), path)) info_.reset();
}

void ReplayRecorder::end(const std::optional<PlayProgress>& progress) {
    if (!info_) return;
    // A play that never ran a frame is no replay.
    if (info_->frames > 0) flush(progress.value_or(PlayProgress{info_->finished, info_->gameSeconds, info_->endState}));
    info_.reset();
    path_.reset();
}

} // namespace engine::replay
