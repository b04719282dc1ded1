// Records each level play into the replays file as it goes, a chunk of frames at a time.
#include "engine/replay/ReplayRecorder.h"

#include <chrono>

namespace engine::replay {

void ReplayRecorder::begin(const LevelStart& start, bool continued) {
    end(std::nullopt);
    writer_ = FrameWriter{};
    ReplayInfo info;
    info.scene = start.scene;
    info.startedAt = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    info.build = build_;
    info.continued = continued;
    if (const std::optional<std::int64_t> id = book_.begin(info, encodeStart(start))) {
        info.id = *id;
        info_ = std::move(info);
    }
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
    // A failed write is logged once by the book; recording stops rather than leave a gap.
    if (!book_.append(*info_, writer_.take())) info_.reset();
}

void ReplayRecorder::end(const std::optional<PlayProgress>& progress) {
    if (!info_) return;
    if (progress) {
        flush(*progress);
    } else {
        flush({info_->finished, info_->gameSeconds, info_->endState});
    }
    info_.reset();
}

} // namespace engine::replay
