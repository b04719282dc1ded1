// A text showing the game time in seconds.
#pragma once

#include "platform/Component.h"
#include "platform/Ui.h"

namespace level {

/// On an object with a Text: each frame the text becomes the game time in seconds, in the
/// culture's default float form.
class TimerText final : public platform::Component {
public:
    void start() override;
    void update() override;

    platform::Ref<platform::Text> timerText;
};

} // namespace level
