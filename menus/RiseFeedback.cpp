// What the player sees and hears when the ball dies and rises: a red flash and a falling tone, then a rising one.
#include "menus/RiseFeedback.h"

#include "ball/OrvPlayer.h"
#include "controller/OrvUI.h"
#include "platform/World.h"

namespace menus {

namespace {
constexpr platform::Color deathRed{0.85f, 0.05f, 0.02f, 1.0f};
constexpr platform::Color risePale{0.75f, 0.9f, 1.0f, 1.0f};
// The rise flash waits for the red one to fade, so the two read as a loss and a return.
constexpr float riseDelaySeconds = 0.3f;
} // namespace

void RiseFeedback::start() {
    image_ = object().getComponent<platform::Image>();
    if (platform::Image* image = image_.get()) setAlpha(image->color(), 0.0f);
}

void RiseFeedback::update() {
    const controller::OrvUI* ui = controller::OrvUI::Instance;
    const ball::OrvPlayer* player = ui ? ui->OrvPlayerScript.get() : nullptr;
    const bool dying = player && player->dieAndRise;
    if (dying && !wasDying_) startSequence("Flash", Flash(deathRed, 0.55f, 0.45f, 0.0f, deathSound));
    if (!dying && wasDying_) startSequence("RiseFlash", Flash(risePale, 0.35f, 0.4f, riseDelaySeconds, riseSound));
    wasDying_ = dying;
}

platform::Sequence RiseFeedback::Flash(platform::Color colour, float peak, float seconds, float delay,
                                       platform::Ref<platform::AudioSource> sound) {
    if (delay > 0.0f) co_await platform::WaitSeconds{delay};
    if (platform::AudioSource* source = sound.get()) source->play();
    for (float left = seconds; left > 0.0f; left -= world().time().deltaTime()) {
        setAlpha(colour, peak * left / seconds);
        co_await platform::NextFrame{};
    }
    setAlpha(colour, 0.0f);
}

void RiseFeedback::setAlpha(platform::Color colour, float alpha) {
    platform::Image* image = image_.get();
    if (!image) return;
    colour.a = alpha;
    image->setColor(colour);
}

} // namespace menus
