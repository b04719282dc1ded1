// A text showing the game time in seconds.
#include "level/TimerText.h"

#include "platform/World.h"

namespace level {

void TimerText::start() { timerText = object().getComponent<platform::Text>(); }

void TimerText::update() {
    if (platform::Text* text = timerText.get()) text->setText(world().culture().formatFloat(world().time().time()));
}

} // namespace level
