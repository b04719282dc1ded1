// The settings' effects volume: a caption that shows it and the operations its buttons call.
#include "menus/SoundVolume.h"

#include "controller/EffectsVolume.h"
#include "platform/Ui.h"
#include "platform/World.h"

#include <cmath>
#include <string>

namespace menus {

namespace {
constexpr float tenthsPerVolume = 10.0f;
} // namespace

void SoundVolume::step(int tenths) {
    const float now = std::round(world().sound().effectsVolume() * tenthsPerVolume);
    controller::setEffectsVolume(world(), (now + static_cast<float>(tenths)) / tenthsPerVolume);
    show();
}

void SoundVolume::show() {
    platform::Text* text = object().getComponent<platform::Text>();
    if (!text) return;
    const int percent = static_cast<int>(std::lround(world().sound().effectsVolume() * 100.0f));
    text->setText(percent == 0 ? "Sound off" : "Sound " + std::to_string(percent) + "%");
}

} // namespace menus
