// Culling by distance and level section: switches a far object's parts off, and on again.
#include "level/OcclusionCulling.h"

#include "controller/OrvUI.h"
#include "platform/World.h"

#include <limits>

namespace level {

// Runs a distance check as a repeating sequence, one at a time. lateUpdate starts it whenever
// `jede` is false; the sequence raises that flag, switches the parts, waits and lowers it again.
// The references that start looks up are shared by switchOn and switchOff, which run at each check
// and not only on a change.
void OcclusionCulling::describe(platform::FieldList<OcclusionCulling>& f) {
    f.field("checkpoint", &OcclusionCulling::checkpoint).field("vzdalenost", &OcclusionCulling::vzdalenost);
}

// The rules run from far to near and a later match overwrites an earlier one, so their order
// matters: 65 gives 10, then 8, then 4, and stays at 4. An infinite distance gives 10.
float OcclusionCulling::intervalFor(float distance, float previous) {
    float interval = previous;
    if (distance > 110.0f) interval = 10.0f;
    if (distance < 110.0f) interval = 10.0f;
    if (distance < 90.0f) interval = 8.0f;
    if (distance < 70.0f) interval = 4.0f;
    if (distance < 40.0f) interval = 2.0f;
    return interval;
}

void OcclusionCulling::start() {
    ball_ = world().find("aPlayer");
    renderer_ = object().getComponent<platform::MeshRenderer>();
    body_ = object().getComponent<platform::RigidBody>();
    light_ = object().getComponent<platform::Light>();
    particles_ = object().getComponent<platform::ParticleSystem>();
    audio_ = object().getComponent<platform::AudioSource>();
}

void OcclusionCulling::lateUpdate() {
    if (!jede) startSequence("checkniocclusion", checkniocclusion());
}

// Without a controller no section is current, so distance alone decides.
bool OcclusionCulling::inCurrentSection() const {
    const controller::OrvUI* ui = controller::OrvUI::Instance;
    return ui && ui->checkpoint == checkpoint;
}

platform::Sequence OcclusionCulling::checkniocclusion() {
    jede = true;
    const platform::Object* ball = ball_.get();
    // With no ball in the scene only the section decides.
    const float d = ball ? platform::Vec3::distance(object().position(), ball->position())
                         : std::numeric_limits<float>::infinity();
    InfoVzdalenostAct = d;
    timeToWait = intervalFor(d, timeToWait);
    const bool current = inCurrentSection();
    // At exactly `vzdalenost` outside the current section neither branch runs and the parts keep
    // their state.
    if (d < vzdalenost || current) switchOn();
    if (d > vzdalenost && !current) switchOff();
    // A section change during this wait shows only at the next check, up to 10 s later.
    co_await platform::WaitSeconds{timeToWait};
    jede = false;
}

void OcclusionCulling::switchOn() {
    if (platform::Light* light = light_.get()) light->setEnabled(true);
    if (platform::MeshRenderer* renderer = renderer_.get()) renderer->setEnabled(true);
    if (platform::RigidBody* body = body_.get()) body->setKinematic(false);
    // Near checks repeat this call, so only a stopped system is started.
    if (platform::ParticleSystem* particles = particles_.get(); particles && particles->isStopped()) particles->play();
    if (platform::AudioSource* audio = audio_.get()) audio->setEnabled(true);
}

void OcclusionCulling::switchOff() {
    if (platform::Light* light = light_.get()) light->setEnabled(false);
    if (platform::MeshRenderer* renderer = renderer_.get()) renderer->setEnabled(false);
    if (platform::RigidBody* body = body_.get()) body->setKinematic(true);
    if (platform::ParticleSystem* particles = particles_.get()) particles->stop();
    if (platform::AudioSource* audio = audio_.get()) audio->setEnabled(false);
}

} // namespace level
