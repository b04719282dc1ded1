// The frame-rate display: the mean rate over each interval, shown while the setting is on.
#include "level/fps.h"

#include "controller/OrvUI.h"
#include "platform/World.h"

#include <cmath>
#include <cstdio>

namespace level {

void fps::start() {
    timeleft = updateInterval;
    FpsText = object().getComponent<platform::Text>();
}

void fps::update() {
    platform::Time& time = world().time();
    const float dt = time.deltaTime();
    timeleft -= dt;
    if (dt > 0.0f) {
        accum += time.timeScale() / dt;
        ++frames;
    }
    if (timeleft <= 0.0f) recompute();
    const controller::OrvUI* ui = controller::OrvUI::Instance;
    if (platform::Text* text = FpsText.get()) text->setText(ui && ui->showFPS ? format : std::string{});
}

void fps::recompute() {
    if (frames > 0) {
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        fps2 = std::nearbyint(accum / static_cast<float>(frames));
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(fps2));
        format = digits;
        for (char& c : format) {
            if (c == '.') c = world().culture().decimalSeparator();
        }
    }
    timeleft = updateInterval;
    accum = 0.0f;
    frames = 0;
}

} // namespace level
