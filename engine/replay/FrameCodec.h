// The compact bytes of a replay: frames as changes from the frame before, and the level's start.
#pragma once

#include "engine/replay/ReplayFrame.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::replay {

/// Appends frames as bytes. A frame that repeats the one before (no action, no Back, the same
/// seconds and input) costs a fraction of a byte; any other writes only what changed. Floats are
/// kept bit for bit, so a replay plays exactly.
class FrameWriter {
public:
    void add(const ReplayFrame& frame);
    /// The bytes of every frame added since the last take, ending on a whole frame.
    std::string take();
    /// Frames added since the last take.
    std::size_t pendingFrames() const { return pendingFrames_; }

private:
    void closeRun();

    std::string bytes_;
    ReplayFrame last_;
    unsigned repeats_ = 0;
    std::size_t pendingFrames_ = 0;
    std::vector<ui::ObjectPath> controls_;
};

/// Reads frames back from the bytes of FrameWriter::take(), one take after another. Stops at the
/// end, at a frame cut off part way, or at bytes that no writer makes; ended() then says which.
class FrameReader {
public:
    explicit FrameReader(std::string bytes) : bytes_(std::move(bytes)) {}
    /// The next whole frame, or nothing.
    std::optional<ReplayFrame> next();
    /// True when every byte was read as whole frames (false: cut off or damaged).
    bool clean() const { return at_ == bytes_.size() && !broken_; }

private:
    bool readFrame(ReplayFrame& frame);

    std::string bytes_;
    std::size_t at_ = 0;
    ReplayFrame last_;
    unsigned repeatsLeft_ = 0;
    bool broken_ = false;
    std::vector<ui::ObjectPath> controls_;
};

/// The level's start as bytes, and back; nothing for bytes that are not one.
std::string encodeStart(const LevelStart& start);
std::optional<LevelStart> decodeStart(std::string_view bytes);

} // namespace engine::replay
