// A step of the practice course: a one-line hint on screen as the ball reaches it.
#include "menus/HowToPlayStep.h"

#include "ball/OrvPlayer.h"
#include "controller/LevelIdentity.h"
#include "menus/HudMessage.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace menus {

namespace {
constexpr const char* hintLineName = "HintLine";
} // namespace

void HowToPlayStep::describe(platform::FieldList<HowToPlayStep>& f) {
    f.field("hint", &HowToPlayStep::hint)
        .field("seconds", &HowToPlayStep::seconds)
        .field("afterRise", &HowToPlayStep::afterRise)
        .field("finish", &HowToPlayStep::finish);
}

int HowToPlayStep::ballDeaths() const {
    platform::Object* ball = world().find("aPlayer");
    const ball::OrvPlayer* player = ball ? ball->getComponent<ball::OrvPlayer>() : nullptr;
    return player && !player->dieAndRise ? player->deaths : -1;
}

void HowToPlayStep::start() { deathsAtStart_ = ballDeaths(); }

void HowToPlayStep::update() {
    // A rise is over once the ball stands at its rise point again: the count has grown and no
    // rise is under way.
    if (!afterRise || shown_) return;
    const int deaths = ballDeaths();
    if (deaths > deathsAtStart_) show();
}

void HowToPlayStep::onTriggerEnter(platform::Collider& other) {
    if (afterRise || shown_ || other.object().tag() != "Player") return;
    show();
    if (finish) startSequence("BackToMenu", BackToMenu());
}

void HowToPlayStep::show() {
    shown_ = true;
    // The practice course's own hint line, under the LEDs, leaves the middle of the screen to the
    // game's short messages ("Checkpoint").
    HudMessage* message = HudMessage::find(world(), hintLineName);
    if (!message) message = HudMessage::find(world());
    if (message) message->show(hint, seconds);
}

platform::Sequence HowToPlayStep::BackToMenu() {
    co_await platform::WaitSeconds{seconds};
    world().scenes().load(std::string(controller::menuSceneName));
}

} // namespace menus
