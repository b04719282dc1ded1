// A teleport: sends the ball to its destination behind a fade-in, and makes that the rise point.
#include "level/Teleport.h"

#include "controller/OrvUI.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace level {

void Teleport::describe(platform::FieldList<Teleport>& f) { f.field("destination", &Teleport::destination); }

void Teleport::start() {
    audio_ = object().getComponent<platform::AudioSource>();
    const platform::Object* ball = world().find("aPlayer");
    player_ = ball ? ball->getComponent<ball::OrvPlayer>() : nullptr;
}

void Teleport::onTriggerEnter(platform::Collider& other) {
    platform::Object& ball = other.object();
    if (ball.name() != "aPlayer") return;
    if (platform::AudioSource* sound = audio_.get()) sound->play();
    // Hosted here: the fade belongs to this teleport's trip and stops with it.
    if (controller::OrvUI* ui = controller::OrvUI::Instance) startSequence("FadeIN", ui->FadeIN());
    const platform::Object* to = destination.get();
    if (!to) return;
    ball.setPosition(to->position());
    if (ball::OrvPlayer* player = player_.get()) player->latestCheckpoint = to->position();
}

} // namespace level
