// The player component on the ball: its wind and the operations the controller calls on it.
#include "ball/OrvPlayer.h"

#include "controller/StoreKeys.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace ball {

// Colouring the lights by skin arrives with the contacts and checkpoints work (issue 4).
void OrvPlayer::SetNewBall() {}

// Writing the run (rise point, colour flags, carried-over time) arrives with issue 4.
void OrvPlayer::SaveLevelProgress() {}

void OrvPlayer::ClearResumeData() {
    platform::Store& store = world().store();
    for (std::string_view key : controller::keys::savedRun) store.deleteKey(key);
    store.save();
}

void OrvPlayer::ResetForces() {
    // Looked up each time: the controller's fade-in can call this before the ball has started.
    platform::RigidBody* body = object().getComponent<platform::RigidBody>();
    if (!body) return;
    body->setVelocity({});
    body->setAngularVelocity({});
}

} // namespace ball
