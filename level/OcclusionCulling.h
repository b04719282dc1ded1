// Culling by distance and level section: switches a far object's parts off, and on again.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Sequence.h"

#include <cstdint>

namespace level {

/// On the object it manages. After each frame's steps, unless a check is waiting, it runs the
/// check "checkniocclusion": with the ball ("aPlayer") nearer than `vzdalenost`, or `checkpoint`
/// equal to the controller's current section, it switches on the object's light, renderer, rigid
/// body (dynamic), particles and sound, in that order; with the ball farther and another section
/// current it switches them off (the body kinematic). Then it waits 10 s beyond 90 units, 8 s
/// from 70, 4 s from 40 and 2 s nearer, so a far object costs one distance test every few
/// seconds. Parts the object lacks are skipped.
///
/// Scene fields: checkpoint (the object's level section), vzdalenost (activation distance).
class OcclusionCulling final : public platform::Component {
public:
    static void describe(platform::FieldList<OcclusionCulling>& f);
    /// The re-check interval in seconds after a check at `distance` units; `previous` at
    /// exactly 110, where none of the rules matches.
    static float intervalFor(float distance, float previous);

    void start() override;
    void lateUpdate() override;

    std::int32_t checkpoint = 0;
    float vzdalenost = 0.0f;
    /// The ball's distance at the last check.
    float InfoVzdalenostAct = 0.0f;
    /// The current re-check interval; 0 until the first check.
    float timeToWait = 0.0f;

private:
    platform::Sequence checkniocclusion();
    bool inCurrentSection() const;
    void switchOn();
    void switchOff();

    platform::ObjectRef ball_;
    platform::Ref<platform::MeshRenderer> renderer_;
    platform::Ref<platform::RigidBody> body_;
    platform::Ref<platform::Light> light_;
    platform::Ref<platform::ParticleSystem> particles_;
    platform::Ref<platform::AudioSource> audio_;
    /// A check sequence is running.
    bool jede = false;
};

} // namespace level
