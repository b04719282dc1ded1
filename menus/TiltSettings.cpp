// The settings' tilt steering: a caption that shows the sensitivity and the operations its buttons call.
#include "menus/TiltSettings.h"

#include "ball/TiltCalibration.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <cmath>
#include <string>

namespace menus {

using ball::TiltCalibration;

void TiltSettings::step(int tenths) {
    const float now = TiltCalibration::stored(world().store()).sensitivity;
    TiltCalibration::setSensitivity(world(), now + static_cast<float>(tenths) * TiltCalibration::sensitivityStep);
    show();
}

void TiltSettings::Calibrate() {
    TiltCalibration::calibrate(world());
    show();
}

void TiltSettings::show() {
    platform::Text* text = object().getComponent<platform::Text>();
    if (!text) return;
    const int percent = static_cast<int>(std::lround(TiltCalibration::stored(world().store()).sensitivity * 100.0f));
    text->setText("Tilt " + std::to_string(percent) + "%");
}

} // namespace menus
