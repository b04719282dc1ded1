// A shuttle platform: travels between its start and a target point, pausing at both ends.
#include "level/PlatformMover3.h"

#include "level/PlatformSound.h"
#include "platform/World.h"

namespace level {

void PlatformMover3::describe(platform::FieldList<PlatformMover3>& f) {
    f.field("targetPos", &PlatformMover3::targetPos)
        .field("cekejStart", &PlatformMover3::cekejStart)
        .field("cekejEnd", &PlatformMover3::cekejEnd)
        .field("speedUp", &PlatformMover3::speedUp)
        .field("speedDown", &PlatformMover3::speedDown)
        .field("smer", &PlatformMover3::smer)
        .field("cekam", &PlatformMover3::cekam)
        .field("isActive", &PlatformMover3::isActive)
        .field("audioStop", &PlatformMover3::audioStop)
        .field("objAudioSource", &PlatformMover3::objAudioSource)
        .field("objAudioSource2", &PlatformMover3::objAudioSource2);
}

void PlatformMover3::start() {
    origPozice = object().position();
    body_ = object().getComponent<platform::RigidBody>();
    takeSounds(object(), objAudioSource, objAudioSource2);
}

void PlatformMover3::update() {
    platform::RigidBody* body = body_.get();
    if (body) body->setKinematic(cekam);
    if (!isActive) return;
    const platform::Vec3 here = object().position();
    if (!cekam) dist = platform::Vec3::distance(here, goal());
    if (farFromGoal(dist) && !cekam) {
        if (body && !body->isKinematic()) body->setVelocity(towards(here, goal(), smer ? speedDown : speedUp));
        travelSound(smer ? objAudioSource2 : objAudioSource, smer ? objAudioSource : objAudioSource2);
    }
    if (atGoal(dist)) arrive();
}

void PlatformMover3::arrive() {
    if (audioStop) stopSounds(objAudioSource, objAudioSource2);
    if (!cekam) smer = !smer;
    // Measured to the new goal, so the pause's frames do not arrive again.
    dist = platform::Vec3::distance(object().position(), goal());
    cekam = true;
    // A platform whose two ends coincide arrives on every frame of its pause; one Wait per pause
    // keeps its pauses whole.
    if (waiting_) return;
    waiting_ = true;
    startSequence("Wait", Wait(smer ? cekejEnd : cekejStart));
}

platform::Sequence PlatformMover3::Wait(float seconds) {
    co_await platform::WaitSeconds{seconds};
    cekam = false;
    waiting_ = false;
}

} // namespace level
