// The smooth follow camera: glides to its offset from the ball, or higher when the view is blocked.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace ball {

/// On the level camera. When created it takes the ball (the object tagged "Player") and keeps
/// the camera's offset from it. Each physics step it tries five points from that offset up to a
/// point straight above the ball, takes the first from which a ray reaches the ball unblocked as
/// `newPos` (keeping the last one when none does), and moves and turns towards `newPos` and the
/// ball by `smooth` times the step length, at most all the way. Scene field: smooth.
class DoneCamera2 final : public platform::Component {
public:
    static void describe(platform::FieldList<DoneCamera2>& f) { f.field("smooth", &DoneCamera2::smooth); }

    void awake() override;
    void fixedUpdate() override;

    /// Smoothing rate of position and rotation, per second.
    float smooth = 1.5f;
    /// The ball, taken by its tag when the camera is created.
    platform::ObjectRef player;

private:
    /// Whether the ball is in sight from `point`; if so the camera heads there.
    bool viewingPosCheck(platform::Vec3 point, platform::Vec3 ballAt);
    void smoothLookAt(platform::Vec3 ballAt, float fraction);

    platform::Vec3 relCameraPos;
    float relCameraPosMag = 0.0f;
    platform::Vec3 newPos;
};

} // namespace ball
