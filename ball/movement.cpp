// The ball's movement: turns the two steering inputs into forces on its rigid body each frame.
#include "ball/movement.h"

#include "ball/OrvPlayer.h"
#include "ball/TiltCalibration.h"
#include "controller/LevelIdentity.h"
#include "controller/OrvUI.h"
#include "platform/World.h"

#include <cmath>

namespace ball {

namespace {

// Force per unit of input, and per unit of wind, for each second of game time.
constexpr float pushForce = 840.0f;
constexpr float windForce = 50.0f;
// Upward factors of moveJump: the ordinary push, and the push inside a forward wind.
constexpr float jumpFactor = 50.0f;
constexpr float jumpFactorInForwardWind = 2.0f;
// The cap grows by this share per skin number above 1.
constexpr float capPerSkin = 0.05f;
constexpr int tiltControlType = 4;

} // namespace

void movement::describe(platform::FieldList<movement>& f) {
    f.field("maxVelocity", &movement::maxVelocity).field("moveJump", &movement::moveJump);
}

void movement::start() {
    platform::Object* ball = world().find("aPlayer");
    playerScript = ball ? ball->getComponent<OrvPlayer>() : nullptr;
    Rigid = object().getComponent<platform::RigidBody>();
    if (!Rigid) world().log().error("movement on \"" + object().name() + "\": the object has no RigidBody");
    maxVelocity_orig = maxVelocity;
    sceneName = world().scenes().activeName();
}

void movement::update() {
    // Without a controller nothing steers: the flow state and the skin live there.
    const controller::OrvUI* ui = controller::OrvUI::Instance;
    if (!ui) return;
    const float k = 1.0f + capPerSkin * static_cast<float>(ui->activeShopBall - 1);
    maxVelocity = maxVelocity_orig * k;
    if (sceneName == controller::menuSceneName) return;
    platform::RigidBody* body = Rigid.get();
    if (!body) return;
    const platform::Vec3 v = body->velocity();
    absVelX = std::fabs(v.x);
    absVelY = std::fabs(v.y);
    absVelZ = std::fabs(v.z);

    const bool playing = !ui->paused && ui->gameState == "Playing";
    if (ui->controlType == tiltControlType && playing) {
        // With the default rest and sensitivity this is exactly tiltSideways x a.x and
        // tiltForward x (a.y + tiltRestY): negating the rest and multiplying by 1 round nothing.
        const platform::Vec3 a = world().input().acceleration();
        const TiltCalibration held = TiltCalibration::stored(world().store());
        moveHorizontal = tiltSideways * (held.sensitivity * (a.x - held.restX));
        moveVertical = tiltForward * (held.sensitivity * (a.y - held.restY));
    }
    const OrvPlayer* player = playerScript.get();
    const platform::Vec3 w = player ? player->aktualniVitr : platform::Vec3{};
    if (absVelX < maxVelocity.x && absVelY < maxVelocity.y && absVelZ < maxVelocity.z && w.z == 0.0f) {
        movementt = {moveHorizontal * (w.x + 1.0f), jumpFactor * moveJump * (w.y + 1.0f), moveVertical * (w.z + 1.0f)};
        push(playing);
    }
    if (w.z != 0.0f) {
        movementt = {moveHorizontal * (w.x + 1.0f), jumpFactorInForwardWind * moveJump * (w.y + 1.0f), 0.0f};
        push(playing);
    }
    if (w.y != 0.0f) {
        movementt = {moveHorizontal * (w.x + 1.0f), jumpFactor * moveJump * (w.y + 1.0f), moveVertical * (w.z + 1.0f)};
        push(playing);
    }
    if (playing) body->addForce(w * windForce * world().time().deltaTime(), platform::ForceMode::Force);
}

void movement::push(bool playing) {
    if (playing) Rigid->addForce(movementt * pushForce * world().time().deltaTime(), platform::ForceMode::Force);
}

} // namespace ball
