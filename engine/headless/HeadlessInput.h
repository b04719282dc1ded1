// Device input of the headless engine: set by code or played from an input script.
#pragma once

#include "engine/headless/InputScript.h"
#include "engine/ui/OnScreenControls.h"
#include "platform/Input.h"

#include <functional>
#include <map>
#include <string>

namespace engine::headless {

/// Input with no device behind it. Axes and tilt keep their last value; the Back key and
/// widget presses last one frame. The device lies flat, face up, until told otherwise. With
/// on-screen controls given, an axis that a running joystick feeds reads that joystick.
class HeadlessInput final : public platform::Input {
public:
    /// Where widget presses go (the game presses the widget named so); a press it does not take
    /// is reported as unhandled.
    using PressHandler = std::function<bool(const std::string& widget)>;

    float axisRaw(std::string_view axis) const override;
    platform::Vec3 acceleration() const override { return acceleration_; }
    bool backPressed() const override { return back_; }

    void setAxis(const std::string& axis, float value) { axes_[axis] = value; }
    void setAcceleration(platform::Vec3 g) { acceleration_ = g; }
    /// The Back key goes down in the next frame.
    void pressBack() { backNext_ = true; }

    /// Plays `script` from its start: events of frames already past apply at the next frame.
    void setScript(InputScript script) {
        script_ = std::move(script);
        nextEvent_ = 0;
    }
    void setPressHandler(PressHandler handler) { pressHandler_ = std::move(handler); }
    /// The on-screen controls whose joysticks feed the axes; nullptr (the default) for none.
    /// They outlive this input, or are set back to nullptr first.
    void setControls(const ui::OnScreenControls* controls) { controls_ = controls; }
    /// Applies what is due at the start of frame `frame`; returns the lines of presses that no
    /// widget took (for the log).
    std::vector<std::string> beginFrame(std::uint64_t frame);

private:
    std::map<std::string, float, std::less<>> axes_;
    platform::Vec3 acceleration_{0.0f, 0.0f, -1.0f};
    bool back_ = false;
    bool backNext_ = false;
    InputScript script_;
    std::size_t nextEvent_ = 0;
    PressHandler pressHandler_;
    const ui::OnScreenControls* controls_ = nullptr;
};

} // namespace engine::headless
