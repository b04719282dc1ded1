// A way-point platform: runs through its way-points forwards to the last and back to the first.
#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Physics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace level {

/// On a platform object with a RigidBody and zero or more audio sources. Each frame it sets the
/// body's velocity towards `nextWaypoint` at `speedUp`; on each arrival it steps `waypointsIndex`
/// in the direction `smer` (1 forwards, 0 backwards), turning at either end of `waypoints`. It
/// never pauses and never changes its kinematic flag. A goal at the world origin counts as unset
/// and is replaced by the first way-point.
///
/// Scene fields: waypoints (at least one; an empty list is refused at load), speedUp, cekam,
/// isActive, audioStop, objAudioSource, objAudioSource2, and cekejStart, cekejEnd and speedDown,
/// which a way-point platform carries for the scenes but does not use.
class PlatformMover4 final : public platform::Component {
public:
    static void describe(platform::FieldList<PlatformMover4>& f);
    /// The scene loader's check: a route of no way-points has nowhere to go.
    static std::string check(const PlatformMover4& mover);

    void start() override;
    void update() override;

    std::int32_t waypointsIndex = 0;
    /// 1 forwards, 0 backwards; any other value leaves the index where it is.
    std::int32_t smer = 1;
    platform::Vec3 nextWaypoint;
    std::vector<platform::Vec3> waypoints;
    float cekejStart = 3.0f;
    float cekejEnd = 3.0f;
    float speedUp = 8.0f;
    float speedDown = 8.0f;
    float dist = 0.0f;
    /// While true the platform does not drive; nothing here sets it.
    bool cekam = false;
    bool isActive = true;
    bool audioStop = false;
    platform::Ref<platform::AudioSource> objAudioSource;
    /// A second sound, only ever stopped.
    platform::Ref<platform::AudioSource> objAudioSource2;

private:
    void arrive();

    platform::Vec3 origPozice;
    platform::Ref<platform::RigidBody> body_;
};

} // namespace level
