// The device input as the game sees it in one frame: taken from the device, or from a replay.
#pragma once

#include "engine/replay/ReplayFrame.h"
#include "platform/Input.h"

#include <utility>

namespace engine::replay {

/// Holds one frame's input values, so that what the game read can be recorded and given back bit
/// for bit: take them from the device (or set them from a replay) right before the frame; reads
/// during the frame see them, and it notes which the game read, since a value nobody read need
/// not be kept. Between frames, once told the frame is over (goLive), reads go to the device itself.
class FrameInput final : public platform::Input {
public:
    /// The parts of the input that the game read since the last takeRead(): between frames (a
    /// press that reads the tilt, say) and during the frame.
    struct Read {
        std::array<bool, inputAxes.size()> axes{};
        bool acceleration = false;
    };

    /// `device` outlives this input.
    explicit FrameInput(platform::Input& device) : device_(device) {}

    /// The axes of inputAxes read as held; any other axis is the device's own.
    float axisRaw(std::string_view axis) const override;
    platform::Vec3 acceleration() const override;
    bool backPressed() const override { return live_ ? device_.backPressed() : values_.back; }

    /// Reads this frame's values from the device and holds them.
    void takeFromDevice();
    /// Holds `values` (a replay's) instead.
    void set(const InputValues& values);
    /// Reads go to the device again, until the next frame's values are taken.
    void goLive() { live_ = true; }
    const InputValues& values() const { return values_; }
    /// What was read, from now on nothing.
    Read takeRead() { return std::exchange(read_, {}); }

private:
    platform::Input& device_;
    InputValues values_;
    mutable Read read_;
    bool live_ = true;
};

} // namespace engine::replay
