// The frame-rate display: the mean rate over each interval, shown while the setting is on.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Ui.h"

#include <cstdint>
#include <string>

namespace level {

/// On an object with a Text. Every `updateInterval` seconds of game time it computes the mean of
/// the frames' rates (time scale over frame time), rounded to a whole number, and keeps it as text
/// with two decimals ("60.00"). The text shows while the controller's `showFPS` is on and is
/// empty otherwise. Frames of zero time (a paused game) have no rate and are left out of the mean.
/// Scene field: updateInterval.
class fps final : public platform::Component {
public:
    static void describe(platform::FieldList<fps>& f) { f.field("updateInterval", &fps::updateInterval); }

    void start() override;
    void update() override;

    float updateInterval = 0.5f;
    /// Sum of the frames' rates since the last recomputation.
    float accum = 0.0f;
    std::int32_t frames = 0;
    float timeleft = 0.0f;
    platform::Ref<platform::Text> FpsText;
    /// The text last produced.
    std::string format;
    /// The last computed rate.
    float fps2 = 0.0f;

private:
    void recompute();
};

} // namespace level
