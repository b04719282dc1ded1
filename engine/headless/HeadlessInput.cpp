// Device input of the headless engine: set by code or played from an input script.
#include "engine/headless/HeadlessInput.h"

namespace engine::headless {

float HeadlessInput::axisRaw(std::string_view axis) const {
    if (controls_) {
        // An empty result means no joystick feeds this axis, and the value set by code or script
        // is used.
        if (const auto fromJoystick = controls_->axis(axis)) return *fromJoystick;
    }
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
}

std::vector<std::string> HeadlessInput::beginFrame(std::uint64_t frame) {
    // pressBack() only marks the next frame; moving the mark here makes the key last exactly one
    // frame.
    back_ = backNext_;
    backNext_ = false;
    std::vector<std::string> unhandled;
    const auto& events = script_.events();
    // Using <= lets events of past frames catch up. The loop stops at the first later event, so it
    // relies on events being in frame order.
    while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame) {
        const InputEvent& e = events[nextEvent_++];
        switch (e.kind) {
        case InputEvent::Kind::Axis: axes_[e.name] = e.value; break;
        case InputEvent::Kind::Tilt: acceleration_ = e.tilt; break;
        case InputEvent::Kind::Back: back_ = true; break;
        case InputEvent::Kind::Press:
            // Without a handler each press counts as unhandled.
            if (!pressHandler_ || !pressHandler_(e.name)) {
                unhandled.push_back("input script line " + std::to_string(e.line) + ": no widget \"" + e.name +
                                    "\" took the press");
            }
            break;
        }
    }
    return unhandled;
}

} // namespace engine::headless
