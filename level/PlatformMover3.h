// A shuttle platform: travels between its start and a target point, pausing at both ends.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Sequence.h"

namespace level {

/// On a platform object with a RigidBody and zero or more audio sources. Each frame it sets the
/// body's velocity towards its goal (`targetPos` on the way out at `speedUp`, its start on the way
/// back at `speedDown`); on arrival it turns round and pauses, kinematic, for `cekejEnd` at the far
/// end and `cekejStart` at the near end. The first audio source sounds on the way out, the second
/// on the way back.
///
/// Scene fields: targetPos, cekejStart, cekejEnd, speedUp, speedDown, smer, cekam, isActive,
/// audioStop, objAudioSource, objAudioSource2.
class PlatformMover3 final : public platform::Component {
public:
    static void describe(platform::FieldList<PlatformMover3>& f);

    void start() override;
    void update() override;

    platform::Vec3 targetPos;
    float cekejStart = 3.0f;
    float cekejEnd = 3.0f;
    float speedUp = 8.0f;
    float speedDown = 8.0f;
    /// false: heading for targetPos; true: heading back to the start.
    bool smer = false;
    float dist = 0.0f;
    /// The platform is pausing.
    bool cekam = false;
    bool isActive = true;
    bool audioStop = false;
    platform::Ref<platform::AudioSource> objAudioSource;
    platform::Ref<platform::AudioSource> objAudioSource2;

private:
    /// Waits `seconds` of game time, then ends the pause.
    platform::Sequence Wait(float seconds);
    platform::Vec3 goal() const { return smer ? origPozice : targetPos; }
    void arrive();

    platform::Vec3 origPozice;
    platform::Ref<platform::RigidBody> body_;
    /// A pause's Wait is running: an arrival during it starts no second one.
    bool waiting_ = false;
};

} // namespace level
