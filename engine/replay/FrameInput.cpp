// The device input as the game sees it in one frame: taken from the device, or from a replay.
#include "engine/replay/FrameInput.h"

namespace engine::replay {

float FrameInput::axisRaw(std::string_view axis) const {
    for (std::size_t i = 0; i < inputAxes.size(); ++i) {
        if (axis == inputAxes[i]) {
            read_.axes[i] = true;
            return live_ ? device_.axisRaw(axis) : values_.axes[i];
        }
    }
    return device_.axisRaw(axis);
}

platform::Vec3 FrameInput::acceleration() const {
    read_.acceleration = true;
    return live_ ? device_.acceleration() : values_.acceleration;
}

void FrameInput::takeFromDevice() {
    for (std::size_t i = 0; i < inputAxes.size(); ++i) values_.axes[i] = device_.axisRaw(inputAxes[i]);
    values_.acceleration = device_.acceleration();
    values_.back = device_.backPressed();
    live_ = false;
}

void FrameInput::set(const InputValues& values) {
    values_ = values;
    live_ = false;
}

} // namespace engine::replay
